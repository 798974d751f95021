#include "dbg/machine/source_lines.h"

#include "base/cp866.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr int kTabStop = 8;

// CP1251 80-BF to CP866; '?' where CP866 has no such character.
// clang-format off
constexpr uint8_t kCp1251High[64] = {
//   0     1     2     3     4     5     6     7     8     9     A     B     C     D     E     F
    '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',   // 8x
    '?',  '?',  '?',  '?',  '?',  0xF9, '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',  '?',   // 9x
    0xFF, 0xF6, 0xF7, '?',  0xFD, '?',  '?',  '?',  0xF0, '?',  0xF2, '?',  '?',  '?',  '?',  0xF4,  // Ax
    0xF8, '?',  '?',  '?',  '?',  '?',  '?',  0xFA, 0xF1, 0xFC, 0xF3, '?',  '?',  '?',  '?',  0xF5,  // Bx
};
// clang-format on

uint8_t cp1251_to_cp866(uint8_t b) {
    if (b < 0x80) return b;
    if (b >= 0xC0 && b <= 0xEF) return static_cast<uint8_t>(b - 0xC0 + 0x80);  // А-Я а-п
    if (b >= 0xF0) return static_cast<uint8_t>(b - 0xF0 + 0xE0);               // р-я
    return kCp1251High[b - 0x80];
}

bool valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();)
        if (cp866::decode_utf8(s, i) == cp866::kBadUtf8) return false;
    return true;
}

// One line's characters as CP866 bytes, before tabs are expanded.
std::string to_cp866(std::string_view line, SourceEncoding encoding) {
    std::string out;
    out.reserve(line.size());
    if (encoding == SourceEncoding::utf8) {
        for (size_t i = 0; i < line.size();) {
            const int b = cp866::from_unicode(cp866::decode_utf8(line, i));
            out.push_back(b < 0 ? '?' : static_cast<char>(b));
        }
        return out;
    }
    for (char c : line) {
        const auto b = static_cast<uint8_t>(c);
        out.push_back(static_cast<char>(encoding == SourceEncoding::cp1251 ? cp1251_to_cp866(b) : b));
    }
    return out;
}

// Tabs to blanks; other control characters (and DEL) to '?', so that nothing
// in a line acts on the screen.
std::string screen_form(std::string_view cp866_line) {
    std::string out;
    for (char c : cp866_line) {
        const auto b = static_cast<uint8_t>(c);
        if (b == '\t') out.append(kTabStop - out.size() % kTabStop, ' ');
        else out.push_back(b < ' ' || b == 0x7F ? '?' : c);
    }
    return out;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

SourceEncoding detect_source_encoding(std::string_view bytes) {
    if (valid_utf8(bytes)) return SourceEncoding::utf8;
    long cp1251 = 0, cp866 = 0;
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if ((b >= 0xC0 && b <= 0xDF) || b >= 0xF2) ++cp1251;
        else if (b >= 0x80 && b <= 0xAF) ++cp866;
    }
    return cp1251 > cp866 ? SourceEncoding::cp1251 : SourceEncoding::cp866;
}

std::vector<std::string> source_screen_lines(std::string_view bytes) {
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    const SourceEncoding encoding = detect_source_encoding(bytes);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find_first_of("\r\n");
        lines.push_back(screen_form(to_cp866(bytes.substr(0, end), encoding)));
        if (end == std::string_view::npos) break;
        const size_t next = bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        bytes.remove_prefix(next);
    }
    return lines;
}

bool is_data_line(std::string_view line) {
    size_t i = 0;
    for (;;) {
        while (i < line.size() && blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !blank(line[i]) && line[i] != ':' && line[i] != ';') ++i;
        const std::string_view word = line.substr(start, i - start);
        if (i < line.size() && line[i] == ':' && !word.empty()) {
            ++i;  // a label: the statement follows
            continue;
        }
        if (word.size() != 2 || (word[0] | 0x20) != 'd') return false;
        const char second = static_cast<char>(word[1] | 0x20);
        return second == 'b' || second == 'w' || second == 's';
    }
}
