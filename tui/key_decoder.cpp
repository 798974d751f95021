/*
 * Turns terminal input into PC key codes, one key per decode call. Curses codes go through tables,
 * plain characters through key_from_char, and an ESC leads into after_escape, which reads on from
 * the source and tells Alt forms, ESC [ sequences and ESC O sequences apart. An event read one too
 * far is left in pending_; the caller must fetch it with take_pending and pass it as the first
 * event of the next decode, which does not look there itself. The result 0 means that the input
 * made no key.
 */
#include "tui/key_decoder.h"

#include <string>
#include <vector>

#include "base/cp866.h"
#include "tui/curses_api.h"
#include "tui/pc_keys.h"

namespace {

// clang-format off
// The cursor block: plain, Ctrl, Alt.
enum Nav { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel };
// Rows must stay in the order of Nav, which indexes them; alt_form also searches the plain column.
constexpr KeyCode kNavKeys[10][3] = {
//   plain   Ctrl    Alt
    {0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x9300, 0xA300},  // Del
};

// The keypad in application mode: ESC O and a letter.
struct KeypadKey { char final; KeyCode key; };
constexpr KeypadKey kKeypad[] = {
    {'j', 0x372A}, {'k', 0x4E2B}, {'l', 0x332C}, {'m', 0x4A2D}, {'n', 0x532E}, {'o', 0x352F},
    {'M', 0x1C0D}, {'X', 0x0D3D},
    {'p', 0x5230}, {'q', 0x4F31}, {'r', 0x5032}, {'s', 0x5133}, {'t', 0x4B34},
    {'u', 0x4C35}, {'v', 0x4D36}, {'w', 0x4737}, {'x', 0x4838}, {'y', 0x4939},
};
// clang-format on

// Modifier bits of an xterm parameter (parameter - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// One shift state must be picked: Alt wins over Ctrl and Ctrl over Shift, so Ctrl+Shift counts as
// Ctrl.
KeyCode function_key(int n, int mod) {
    const KeyShift shift = (mod & kAlt)     ? KeyShift::alt
                           : (mod & kCtrl)  ? KeyShift::ctrl
                           : (mod & kShift) ? KeyShift::shift
                                            : KeyShift::none;
    return function_key_code(n, shift);
}

KeyCode nav_key(Nav n, int mod) {
    // Ctrl wins over Alt here, unlike in function_key, and Shift alone gives the plain key.
    if (mod & kCtrl) return kNavKeys[n][1];
    if (mod & kAlt) return kNavKeys[n][2];
    return kNavKeys[n][0];
}

// The final letter of ESC [ … A, ESC O A and the like.
KeyCode letter_key(int final, int mod) {
    switch (final) {
    case 'A': return nav_key(kUp, mod);
    case 'B': return nav_key(kDown, mod);
    case 'C': return nav_key(kRight, mod);
    case 'D': return nav_key(kLeft, mod);
    case 'H': return nav_key(kHome, mod);
    case 'F': return nav_key(kEnd, mod);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return function_key(final - 'P' + 1, mod);
    default: return 0;
    }
}

// ESC [ n ~ (n: the first parameter).
KeyCode tilde_key(int n, int mod) {
    switch (n) {
    case 1:
    case 7: return nav_key(kHome, mod);
    case 2: return nav_key(kIns, mod);
    case 3: return nav_key(kDel, mod);
    case 4:
    case 8: return nav_key(kEnd, mod);
    case 5: return nav_key(kPgUp, mod);
    case 6: return nav_key(kPgDn, mod);
    // The numbers skip 16 and 22, hence the three offsets: 15 is F5, 17 is F6, 21 is F10 and 23 is
    // F11.
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return function_key(n - 10, mod);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return function_key(n - 11, mod);
    case 23:
    case 24: return function_key(n - 12, mod);
    default: return 0;
    }
}

// The same key with Alt held, as the PC keyboard gives it.
KeyCode alt_form(KeyCode k) {
    for (int n = 1; n <= 12; ++n)
        if (function_key_code(n, KeyShift::none) == k) return function_key_code(n, KeyShift::alt);
    for (const auto& row : kNavKeys)
        if (row[0] == k) return row[2];
    uint8_t ch = k & 0xFF;
    if (const KeyCode digit = alt_digit_code(static_cast<char>(ch))) return digit;
    switch (ch) {
    case '-': return 0x8200;
    case '=': return 0x8300;
    case '\r': return 0x1C00;
    case 8: return 0x0E00;
    case '\t': return 0xA500;
    default: break;
    }
    // A letter keeps its scan code and loses its character: x, 0x2D78, becomes 0x2D00, which is
    // key::AltX.
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return k & 0xFF00;
    return k;
}

bool is_curses(int input) { return (input & kCursesKey) != 0; }

}  // namespace

KeyCode key_from_curses(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(60)) {
        // KEY_F(15) gives n = 14, which is key 14 % 12 + 1 = 3 in bank 1, so Shift+F3.
        int n = code - KEY_F0 - 1;  // 0 … 59: five banks of twelve
        static constexpr int kBankMods[5] = {0, kShift, kCtrl, kCtrl | kShift, kAlt};
        return function_key(n % 12 + 1, kBankMods[n / 12]);
    }
    switch (code) {
    case KEY_UP:
    case KEY_SR: return key::Up;
    case KEY_DOWN:
    case KEY_SF: return key::Down;
    case KEY_LEFT:
    case KEY_SLEFT: return key::Left;
    case KEY_RIGHT:
    case KEY_SRIGHT: return key::Right;
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1: return key::Home;
    case KEY_END:
    case KEY_SEND:
    case KEY_C1: return key::End;
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3: return key::PgUp;
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3: return key::PgDn;
    case KEY_IC:
    case KEY_SIC: return key::Ins;
    case KEY_DC:
    case KEY_SDC: return key::Del;
    case KEY_BTAB: return key::ShiftTab;
    case KEY_BACKSPACE: return key::Backspace;
    case KEY_ENTER: return key::Enter;
    default: return 0;
    }
}

KeyCode key_from_char(char32_t ch) {
    switch (ch) {
    case '\r': return key::Enter;
    case '\n': return 0x1C0A;  // Ctrl+Enter
    case 27: return key::Esc;
    case 8:
    case 127: return key::Backspace;
    case '\t': return key::Tab;
    case 0: return 0x0300;  // Ctrl+2
    case 28: return 0x2B1C;
    case 29: return 0x1B1D;
    case 30: return 0x071E;
    case 31: return 0x0C1F;
    default: break;
    }
    // Ctrl with a letter keeps the letter's scan code: 7 maps to g, 0x2267, and gives 0x2207,
    // key::CtrlG. Tab, Enter and Backspace share this range and must be caught in the switch
    // above.
    if (ch >= 1 && ch <= 26)
        return static_cast<KeyCode>((key_for_char(static_cast<uint8_t>('a' + ch - 1)) & 0xFF00) | ch);
    if (ch < 127) return key_for_char(static_cast<uint8_t>(ch));
    int b = cp866::from_unicode(ch);
    // Characters beyond ASCII get scan code 0; console_form relies on it to tell the letter 0xE0
    // from a grey key.
    return b >= 0x80 ? static_cast<KeyCode>(b) : 0;
}

int KeyDecoder::take_pending() {
    int p = pending_;
    pending_ = -1;
    return p;
}

KeyCode KeyDecoder::decode(int first, KeyInputSource& src) {
    if (is_curses(first)) {
        int code = first & ~kCursesKey;
        // Codes registered at run time go first, so they can override the fixed table.
        auto it = extra_keys.find(code);
        return it != extra_keys.end() ? it->second : key_from_curses(code);
    }
    if (first == 27) return after_escape(src);
    return key_from_char(static_cast<char32_t>(first));
}

KeyCode KeyDecoder::after_escape(KeyInputSource& src) {
    int c = 0;
    // Silence for follow_ms is what tells a bare Esc from a sequence; too short a wait splits
    // sequences, a longer one delays each Esc.
    if (!src.next(c, follow_ms)) return key::Esc;
    if (is_curses(c)) return alt_form(decode(c, src));
    switch (c) {
    case '[': return control_sequence(src);
    case 'O': return single_shift(src);
    case 27:
        // ESC ESC: an Esc, and the second one may start a sequence.
        pending_ = c;
        return key::Esc;
    case '\t': return key::ShiftTab;  // the Linux console's Shift+Tab
    default: return alt_form(key_from_char(static_cast<char32_t>(c)));
    }
}

// After ESC [: parameters, intermediates and a final byte, or the Linux
// console's ESC [ [ A … E for F1 … F5.
KeyCode KeyDecoder::control_sequence(KeyInputSource& src) {
    int c = 0;
    if (!src.next(c, follow_ms)) return alt_form(key_for_char('['));
    if (c == '[') {
        if (!src.next(c, follow_ms)) return 0;
        return (c >= 'A' && c <= 'E') ? function_key(c - 'A' + 1, 0) : 0;
    }
    std::string params;
    bool odd = false;  // private markers or intermediates: a sequence of no key
    for (;;) {
        // No such event belongs in a sequence, so it is given back: an ESC here starts the next
        // key instead of being swallowed.
        if (is_curses(c) || c < 0x20 || c > 0x7E) {
            pending_ = c;
            return 0;
        }
        if (c >= 0x40) break;
        if (c >= 0x30 && c <= 0x3F && c != '<' && c != '=' && c != '>' && c != '?') {
            if (params.size() < 32) params.push_back(static_cast<char>(c));
        } else {
            odd = true;
        }
        if (!src.next(c, follow_ms)) return 0;
    }
    // Tested only after the final byte, so that an unknown sequence leaves no characters behind to
    // be taken for typed keys.
    if (odd) return 0;
    int p[2] = {0, 0};
    int n = 0;
    for (char ch : params) {
        if (ch == ';') {
            // A third parameter is ignored, which also keeps n within p.
            if (++n >= 2) break;
        } else if (ch >= '0' && ch <= '9') {
            p[n] = p[n] * 10 + (ch - '0');
            // Stops the number long before an int could overflow.
            if (p[n] > 9999) return 0;
        } else {
            return 0;
        }
    }
    // For ESC [ 1 ; 5 A, p is {1, 5} and mod is 4, kCtrl, so letter_key gives 0x8D00, Ctrl+Up. A
    // missing or zero parameter means no modifier.
    int mod = p[1] > 0 ? p[1] - 1 : 0;
    if (c == '~') return tilde_key(p[0], mod);
    if (c == 'Z') return key::ShiftTab;
    return letter_key(c, mod);
}

// After ESC O: one final byte (an optional modifier digit before it).
KeyCode KeyDecoder::single_shift(KeyInputSource& src) {
    int c = 0;
    if (!src.next(c, follow_ms)) return key::AltO;  // Alt+Shift+O
    int mod = 0;
    if (!is_curses(c) && c >= '2' && c <= '9') {
        // '5' gives 4, kCtrl, the same bits as in the parameter form.
        mod = c - '1';
        if (!src.next(c, follow_ms)) return 0;
    }
    if (is_curses(c) || c < 0x40 || c > 0x7E) {
        pending_ = c;
        // Without a digit this was Alt+O and then another key; with one, the digit is already used
        // up and no key can be made.
        return mod ? 0 : key::AltO;
    }
    for (const KeypadKey& k : kKeypad)
        if (k.final == c) return k.key;
    return letter_key(c, mod);
}

namespace {
// Code points of a UTF-8 string, one event each.
class StringSource : public KeyInputSource {
public:
    explicit StringSource(std::string_view s) {
        for (size_t i = 0; i < s.size();) events_.push_back(static_cast<int>(cp866::decode_utf8(s, i)));
    }
    bool next(int& input, int) override {
        // The end of the string counts as a timeout at once, so a lone ESC decodes to key::Esc.
        if (at_ >= events_.size()) return false;
        input = events_[at_++];
        return true;
    }
    bool done() const { return at_ >= events_.size(); }

private:
    std::vector<int> events_;
    size_t at_ = 0;
};
}  // namespace

KeyCode decode_bytes(std::string_view bytes) {
    StringSource src(bytes);
    KeyDecoder d;
    int first = 0;
    if (!src.next(first, 0)) return 0;
    KeyCode k = d.decode(first, src);
    // Input left over means more than one key: "ab" leaves b unread, and ESC ESC leaves the second
    // in pending_.
    return (src.done() && !d.has_pending()) ? k : 0;
}
