/*
 * Copies a name, writing control characters as octal so that a terminal shows them instead of
 * obeying them. The loop takes one control byte, one valid UTF-8 sequence or one stray byte at a
 * time.
 */
#include "tui/printable_name.h"

namespace {

void put_octal(std::string& out, unsigned char c) {
    out += '\\';
    // Always three digits, the first at most 3: 0x1B becomes \033.
    out += char('0' + (c >> 6));
    out += char('0' + ((c >> 3) & 7));
    out += char('0' + (c & 7));
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8_length(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // A sequence cut off by the end of the name counts as invalid.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if (!continuation(static_cast<unsigned char>(s[i + k]))) return 0;
    if (n == 2 && c < 0xC2) return 0;  // overlong
    if (n == 3) {
        unsigned char d = static_cast<unsigned char>(s[i + 1]);
        // After E0 a low second byte is overlong; after ED a high one encodes a surrogate.
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return 0;
    }
    if (n == 4) {
        unsigned char d = static_cast<unsigned char>(s[i + 1]);
        // Rejects overlong forms and values above U+10FFFF.
        if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90) || c > 0xF4) return 0;
    }
    return n;
}

}  // namespace

std::string printable_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) {
            put_octal(out, c);
            ++i;
            continue;
        }
        size_t n = utf8_length(name, i);
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0) {
            put_octal(out, c);  // a C1 control in UTF-8
            put_octal(out, static_cast<unsigned char>(name[i + 1]));
        } else if (n == 0 && c >= 0x80 && c <= 0x9F) {
            put_octal(out, c);  // a raw C1 byte
            n = 1;
        } else {
            // Only the bad byte is passed on, and the next is judged afresh: a cut-off E2 82 gives
            // E2 unchanged, then \202.
            if (n == 0) n = 1;
            out.append(name.substr(i, n));
        }
        i += n;
    }
    return out;
}
