/*
 * Converts between the source's encoding and the two needed later: CP866 for string bytes, UTF-8
 * for listed lines.
 */
#include "asm/source_text.h"

#include "base/cp866.h"

namespace {

bool is_ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

bool string_to_cp866(std::string_view raw, SourceEncoding encoding, std::string& out, char32_t& bad) {
    out.clear();
    // ASCII bytes are the same in all three encodings, so such a string is copied as it stands.
    if (is_ascii(raw) || encoding == SourceEncoding::cp866 ||
        (encoding == SourceEncoding::utf8 && !is_valid_utf8(raw))) {
        out.assign(raw);
        return true;
    }
    for (size_t i = 0; i < raw.size();) {
        // The loop has no step of its own: decode_utf8 moves i past the character, and the CP1251
        // branch moves it by one byte.
        char32_t ch = encoding == SourceEncoding::utf8 ? cp866::decode_utf8(raw, i) : cp1251_char(uint8_t(raw[i++]));
        // A zero ch counts as no character and fails with bad set to 0; out then holds the part
        // converted so far.
        int byte = ch ? cp866::from_unicode(ch) : -1;
        if (byte < 0) {
            bad = ch;
            return false;
        }
        out += char(byte);
    }
    return true;
}

std::string source_line_utf8(std::string_view line, SourceEncoding encoding) {
    switch (encoding) {
    case SourceEncoding::utf8:
        if (is_valid_utf8(line)) return std::string(line);
        return cp866::to_utf8(line);
    case SourceEncoding::cp866: return cp866::to_utf8(line);
    case SourceEncoding::cp1251: {
        std::string s;
        for (unsigned char c : line) {
            char32_t ch = c < 0x80 ? c : cp1251_char(c);
            s += ch ? cp866::encode_utf8(ch) : std::string("?");
        }
        return s;
    }
    }
    return std::string(line);
}
