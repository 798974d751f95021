// Code page 866: the one conversion between the system's texts (UTF-8 in the
// sources, CP866 on screen and in files) and the PC glyph of every byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// The Unicode glyph the screen shows for a CP866 byte (0 shows as a blank).
char32_t glyph(uint8_t byte);

// The CP866 byte of a Unicode character, or -1 when code page 866 has none.
// ASCII maps to itself; the PC glyphs of 01-1F and 7F map back to their bytes.
int from_unicode(char32_t ch);

// UTF-8 text to CP866 bytes. A character outside CP866 is a programming
// error: it becomes '?' and, in a debug build, stops the program at once.
std::string from_utf8(std::string_view utf8);

// CP866 bytes to UTF-8. Control bytes stay as they are (so "\n" stays a line
// end); every other byte becomes its glyph.
std::string to_utf8(std::string_view bytes);

// Decodes the UTF-8 character at utf8[i] and advances i past it; a bad
// sequence gives kBadUtf8. Usable at compile time.
constexpr char32_t kBadUtf8 = 0xFFFD;
constexpr char32_t decode_utf8(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // C0, C1 (overlong) and F5 upwards never lead a valid sequence.
    const int extra = b >= 0xF5 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
    if (extra < 0) return kBadUtf8;
    char32_t ch = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kBadUtf8;
        ch = (ch << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return ch;
}

// One Unicode character as UTF-8.
std::string encode_utf8(char32_t ch);

}  // namespace cp866
