/*
 * Turns UTF-8 text into the bytes that TextConsoleInput hands out, one decoded character at a
 * time.
 */
#include "dbg/machine/console_input.h"

#include "base/cp866.h"

std::string console_input_bytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t ch = cp866::decode_utf8(utf8, i);
        if (ch == '\r' || ch == '\n') {
            // Skips the LF of a CR LF, so that the pair gives one 0Dh and not two.
            if (ch == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;
            out.push_back('\r');
            continue;
        }
        const int byte = ch == cp866::kBadUtf8 ? -1 : cp866::from_unicode(ch);
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}
