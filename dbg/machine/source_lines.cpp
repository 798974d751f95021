/*
 * Turns a source file's raw bytes into lines ready for the screen, and tells data statements from
 * other lines. The encoding is settled once for the whole text; each line then passes through
 * to_cp866 before screen_form, because tab stops are counted in bytes and a UTF-8 character may
 * take several. No state is kept between calls.
 */
#include "dbg/machine/source_lines.h"

#include "base/cp866.h"

namespace {

constexpr int kTabStop = 8;

uint8_t cp1251_to_cp866(uint8_t b) {
    const int c = cp866::from_unicode(cp1251_char(b));
    return c < 0 ? '?' : static_cast<uint8_t>(c);
}

// One line's characters as CP866 bytes, before tabs are expanded.
std::string to_cp866(std::string_view line, SourceEncoding encoding) {
    std::string out;
    out.reserve(line.size());
    if (encoding == SourceEncoding::utf8) {
        for (size_t i = 0; i < line.size();) {
            // The loop has no step of its own: decode_utf8 moves i past the character it read.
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
        // out.size() is the column reached so far: after 3 characters a tab adds 5 blanks, at
        // column 8 a full 8.
        if (b == '\t') out.append(kTabStop - out.size() % kTabStop, ' ');
        else out.push_back(b < ' ' || b == 0x7F ? '?' : c);
    }
    return out;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> source_screen_lines(std::string_view bytes) {
    if (has_byte_order_mark(bytes)) bytes.remove_prefix(3);
    const SourceEncoding encoding = detect_source_encoding(bytes);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find_first_of("\r\n");
        lines.push_back(screen_form(to_cp866(bytes.substr(0, end), encoding)));
        if (end == std::string_view::npos) break;
        // A CR as the very last byte is compared alone against two characters and differs, so next
        // stays within the text.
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
        // Setting bit 20h folds capitals onto small letters. For "L1: DW 5" the first pass skips
        // L1 as a label and the second tests DW.
        if (word.size() != 2 || (word[0] | 0x20) != 'd') return false;
        const char second = static_cast<char>(word[1] | 0x20);
        return second == 'b' || second == 'w' || second == 's';
    }
}
