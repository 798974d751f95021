#include "asm/source_text.h"

#include "base/cp866.h"

namespace {

bool is_ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();)
        if (cp866::decode_utf8(s, i) == cp866::kBadUtf8) return false;
    return true;
}

bool string_to_cp866(std::string_view raw, source_encoding& encoding, std::string& out, char32_t& bad) {
    out.clear();
    if (is_ascii(raw)) {
        out.assign(raw);
        return true;
    }
    bool utf8 = is_valid_utf8(raw);
    if (encoding == source_encoding::unknown) encoding = utf8 ? source_encoding::utf8 : source_encoding::cp866;
    if (encoding == source_encoding::cp866 || !utf8) {
        out.assign(raw);
        return true;
    }
    for (size_t i = 0; i < raw.size();) {
        char32_t ch = cp866::decode_utf8(raw, i);
        int byte = cp866::from_unicode(ch);
        if (byte < 0) {
            bad = ch;
            return false;
        }
        out += char(byte);
    }
    return true;
}
