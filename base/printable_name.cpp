/*
 * Turns file names into text for output, walking them one decoded UTF-8 character at a time. One
 * form keeps UTF-8 and spells control characters and bad bytes in octal; the other yields CP866
 * with '?' in their place. Both share the same test for control characters.
 */
#include "base/printable_name.h"

#include "base/cp866.h"

namespace {

bool is_control(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

// Always three digits, so a digit that follows in the name cannot be read as part of the escape:
// 9Bh gives \233.
void append_octal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + (byte >> 3 & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string printable_name(std::string_view name) {
    constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";  // a real U+FFFD
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const size_t start = i;
        const char32_t ch = cp866::decode_utf8(name, i);
        // The decoder returns U+FFFD both for an error and for that character itself; comparing
        // the source bytes tells them apart.
        if (ch == cp866::kBadUtf8 && name.substr(start, i - start) != kReplacementChar) {
            // Not UTF-8: this byte alone, the ones after it are looked at again.
            append_octal(out, static_cast<unsigned char>(name[start]));
            // The decoder may have passed continuation bytes before failing. In E2 80 cut short,
            // going back lets 80 get its own escape instead of vanishing.
            i = start + 1;
        } else if (is_control(ch)) {
            for (size_t k = start; k < i; ++k) append_octal(out, static_cast<unsigned char>(name[k]));
        } else {
            out += name.substr(start, i - start);
        }
    }
    return out;
}

std::string printable_name_cp866(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        char32_t ch = cp866::decode_utf8(name, i);  // a bad sequence has no CP866 byte
        int byte = is_control(ch) ? -1 : cp866::from_unicode(ch);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}
