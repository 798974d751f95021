#include "tui/terminal_keys.h"

#include <string>
#include <vector>

#include "tui/curses_api.h"

namespace {

constexpr int kFirstOwnCode = 0x2000;

// The sequences xterm, tmux, rxvt and the Linux console send.
std::vector<std::string> xterm_sequences() {
    std::vector<std::string> seqs;
    const std::string csi = "\033[", ss3 = "\033O";
    const char* mods[] = {"2", "3", "5"};  // Shift, Alt, Ctrl
    // F1-F4 in both forms, F5-F12, with and without modifiers.
    for (char f : {'P', 'Q', 'R', 'S'}) {
        seqs.push_back(ss3 + f);
        for (const char* m : mods) seqs.push_back(csi + "1;" + m + f);
    }
    for (int n : {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}) {
        std::string num = std::to_string(n);
        seqs.push_back(csi + num + "~");
        for (const char* m : mods) seqs.push_back(csi + num + ";" + m + "~");
    }
    // Cursor block.
    for (char f : {'A', 'B', 'C', 'D', 'H', 'F'}) {
        seqs.push_back(csi + f);
        seqs.push_back(ss3 + f);
        for (const char* m : mods) seqs.push_back(csi + "1;" + m + f);
    }
    for (int n = 1; n <= 8; ++n) {
        std::string num = std::to_string(n);
        seqs.push_back(csi + num + "~");
        for (const char* m : mods) seqs.push_back(csi + num + ";" + m + "~");
    }
    seqs.push_back(csi + "Z");  // Shift+Tab
    // The keypad in application mode.
    for (char f : std::string("jklmnoMXpqrstuvwxy")) seqs.push_back(ss3 + f);
    // The Linux console's F1-F5.
    for (char f : {'A', 'B', 'C', 'D', 'E'}) seqs.push_back(csi + "[" + f);
    return seqs;
}

// The keypad keys terminfo names as extended capabilities.
constexpr const char* kKeypadNames[] = {"kpADD", "kpSUB", "kpMUL", "kpDIV", "kpDOT", "kpCMA", "kpZRO"};

void map_sequence(KeyDecoder& decoder, const std::string& seq, int& next_code) {
    KeyCode k = decode_bytes(seq);
    if (k == 0) return;
    int code = key_defined(seq.c_str());
    if (code < 0) return;  // a prefix of a known sequence: leave it alone
    if (code == 0) {
        if (define_key(seq.c_str(), next_code) != OK) return;
        code = next_code++;
    }
    decoder.extra_keys[code] = k;
}

}  // namespace

void register_terminal_keys(KeyDecoder& decoder) {
    decoder.extra_keys.clear();
    int next_code = kFirstOwnCode;
    for (const char* name : kKeypadNames) {
        const char* s = tigetstr(name);
        if (s && s != reinterpret_cast<const char*>(-1)) map_sequence(decoder, s, next_code);
    }
    for (const std::string& seq : xterm_sequences()) map_sequence(decoder, seq, next_code);
}
