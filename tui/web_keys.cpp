#include "tui/web_keys.h"

#include "base/cp866.h"
#include "tui/pc_keys.h"

namespace {

// The named keys: their codes plain, with Shift, with Ctrl and with Alt
// (0: the PC keyboard gives nothing there).
struct NamedKey {
    std::string_view code;
    KeyCode plain, shift, ctrl, alt;
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"Escape",         key::Esc,         key::Esc,         key::Esc,    0x0100},
    {"Enter",          key::Enter,       key::Enter,       0x1C0A,      0x1C00},
    {"NumpadEnter",    key::Enter,       key::Enter,       0x1C0A,      0x1C00},
    {"Backspace",      key::Backspace,   key::Backspace,   0x0E7F,      0x0E00},
    {"Tab",            key::Tab,         key::ShiftTab,    0x9400,      0xA500},
    {"Space",          key::Space,       key::Space,       key::Space,  key::Space},
    {"ArrowUp",        key::Up,          key::Up,          0x8D00,      0x9800},
    {"ArrowDown",      key::Down,        key::Down,        0x9100,      0xA000},
    {"ArrowLeft",      key::Left,        key::Left,        0x7300,      0x9B00},
    {"ArrowRight",     key::Right,       key::Right,       0x7400,      0x9D00},
    {"PageUp",         key::PgUp,        key::PgUp,        0x8400,      0x9900},
    {"PageDown",       key::PgDn,        key::PgDn,        0x7600,      0xA100},
    {"Home",           key::Home,        key::Home,        0x7700,      0x9700},
    {"End",            key::End,         key::End,         0x7500,      0x9F00},
    {"Insert",         key::Ins,         key::Ins,         0x9200,      0xA200},
    {"Delete",         key::Del,         key::Del,         0x9300,      0xA300},
    {"NumpadAdd",      key::KeypadPlus,  key::KeypadPlus,  0x9000,      0x4E00},
    {"NumpadSubtract", key::KeypadMinus, key::KeypadMinus, 0x8E00,      0x4A00},
};
// clang-format on

// The shift key that counts among the held modifiers.
KeyShift shift_of(unsigned mods) {
    if (mods & web_mod::alt) return KeyShift::alt;
    if (mods & web_mod::ctrl) return KeyShift::ctrl;
    return (mods & web_mod::shift) ? KeyShift::shift : KeyShift::none;
}

// "F7" → 7, anything else → 0.
int function_number(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int n = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}

// The letter or digit of "KeyA" or "Digit5", or 0.
char place_character(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
    return 0;
}

}  // namespace

KeyCode web_key_code(std::string_view code, std::string_view key, unsigned mods) {
    // The system's own keys (Cmd on macOS, the Windows key) stay the system's.
    if (mods & web_mod::meta) return 0;
    if (const int n = function_number(code)) return function_key_code(n, shift_of(mods));
    for (const NamedKey& k : kNamedKeys) {
        if (k.code != code) continue;
        if (mods & web_mod::alt) return k.alt;
        if (mods & web_mod::ctrl) return k.ctrl;
        return (mods & web_mod::shift) ? k.shift : k.plain;
    }
    // Alt and Ctrl with a letter or digit: by the key's place, as the PC
    // keyboard gives them (Alt: the scan code alone; Ctrl+letter: its control
    // character).
    if (const char c = place_character(code); c && (mods & (web_mod::alt | web_mod::ctrl))) {
        const KeyCode scan = key_for_char(static_cast<uint8_t>(c)) & 0xFF00;
        if (mods & web_mod::alt) return alt_digit_code(c) ? alt_digit_code(c) : scan;
        return c >= 'A' && c <= 'Z' ? static_cast<KeyCode>(scan | (c - 'A' + 1)) : KeyCode{0};
    }
    if (mods & (web_mod::ctrl | web_mod::alt)) return 0;
    // A typed character: its CP866 byte with the PC scan code of its place.
    size_t i = 0;
    if (key.empty()) return 0;
    const char32_t ch = cp866::decode_utf8(key, i);
    if (i != key.size() || ch < 0x20 || ch == 0x7F) return 0;
    const int byte = cp866::from_unicode(ch);
    if (byte < 0) return 0;
    return key_for_char(static_cast<uint8_t>(byte));
}
