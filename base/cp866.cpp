/*
 * Converts between CP866 bytes, Unicode characters and UTF-8 through one 256-entry glyph table
 * indexed by byte. A reverse table is built from it at compile time and searched for the way back,
 * so a changed glyph takes effect in both directions. Text going in is decoded one character at a
 * time and looked up; text coming out sends bytes from 80h up through the glyph table and the
 * UTF-8 encoder. Both tables are constant, so calls share no changing state.
 */
#include "base/cp866.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace cp866 {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
//  0       1       2       3       4       5       6       7       8       9       A       B       C       D       E       F
    U' ',   U'☺',   U'☻',   U'♥',   U'♦',   U'♣',   U'♠',   U'•',   U'◘',   U'○',   U'◙',   U'♂',   U'♀',   U'♪',   U'♫',   U'☼',   // 0
    U'►',   U'◄',   U'↕',   U'‼',   U'¶',   U'§',   U'▬',   U'↨',   U'↑',   U'↓',   U'→',   U'←',   U'∟',   U'↔',   U'▲',   U'▼',   // 1
    U' ',   U'!',   U'"',   U'#',   U'$',   U'%',   U'&',   U'\'',  U'(',   U')',   U'*',   U'+',   U',',   U'-',   U'.',   U'/',   // 2
    U'0',   U'1',   U'2',   U'3',   U'4',   U'5',   U'6',   U'7',   U'8',   U'9',   U':',   U';',   U'<',   U'=',   U'>',   U'?',   // 3
    U'@',   U'A',   U'B',   U'C',   U'D',   U'E',   U'F',   U'G',   U'H',   U'I',   U'J',   U'K',   U'L',   U'M',   U'N',   U'O',   // 4
    U'P',   U'Q',   U'R',   U'S',   U'T',   U'U',   U'V',   U'W',   U'X',   U'Y',   U'Z',   U'[',   U'\\',  U']',   U'^',   U'_',   // 5
    U'`',   U'a',   U'b',   U'c',   U'd',   U'e',   U'f',   U'g',   U'h',   U'i',   U'j',   U'k',   U'l',   U'm',   U'n',   U'o',   // 6
    U'p',   U'q',   U'r',   U's',   U't',   U'u',   U'v',   U'w',   U'x',   U'y',   U'z',   U'{',   U'|',   U'}',   U'~',   U'⌂',   // 7
    U'А',   U'Б',   U'В',   U'Г',   U'Д',   U'Е',   U'Ж',   U'З',   U'И',   U'Й',   U'К',   U'Л',   U'М',   U'Н',   U'О',   U'П',   // 8
    U'Р',   U'С',   U'Т',   U'У',   U'Ф',   U'Х',   U'Ц',   U'Ч',   U'Ш',   U'Щ',   U'Ъ',   U'Ы',   U'Ь',   U'Э',   U'Ю',   U'Я',   // 9
    U'а',   U'б',   U'в',   U'г',   U'д',   U'е',   U'ж',   U'з',   U'и',   U'й',   U'к',   U'л',   U'м',   U'н',   U'о',   U'п',   // A
    U'░',   U'▒',   U'▓',   U'│',   U'┤',   U'╡',   U'╢',   U'╖',   U'╕',   U'╣',   U'║',   U'╗',   U'╝',   U'╜',   U'╛',   U'┐',   // B
    U'└',   U'┴',   U'┬',   U'├',   U'─',   U'┼',   U'╞',   U'╟',   U'╚',   U'╔',   U'╩',   U'╦',   U'╠',   U'═',   U'╬',   U'╧',   // C
    U'╨',   U'╤',   U'╥',   U'╙',   U'╘',   U'╒',   U'╓',   U'╫',   U'╪',   U'┘',   U'┌',   U'█',   U'▄',   U'▌',   U'▐',   U'▀',   // D
    U'р',   U'с',   U'т',   U'у',   U'ф',   U'х',   U'ц',   U'ч',   U'ш',   U'щ',   U'ъ',   U'ы',   U'ь',   U'э',   U'ю',   U'я',   // E
    U'Ё',   U'ё',   U'Є',   U'є',   U'Ї',   U'ї',   U'Ў',   U'ў',   U'°',   U'∙',   U'·',   U'√',   U'№',   U'¤',   U'■',   U'\u00A0', // F
};
// clang-format on

}  // namespace

char32_t glyph(uint8_t byte) { return kGlyphs[byte]; }

namespace {

// The glyphs of the bytes that are not ASCII text (80-FF, 01-1F, 7F and 0),
// sorted by character (then byte), for a binary search back to the byte.
struct ReverseEntry {
    char32_t ch;
    uint8_t byte;
};
// Bytes 80-FF, 00-1F and 7F: 161 entries. The sum must agree with the filter in the loop below:
// too small and the constant expression fails to compile, too large and zero entries are left
// over, which sort to the front.
constexpr int kReverseCount = 128 + 32 + 1;
constexpr std::array<ReverseEntry, kReverseCount> kReverse = [] {
    std::array<ReverseEntry, kReverseCount> r{};
    int n = 0;
    for (int b = 0; b < 256; ++b)
        if (b >= 0x80 || b < 0x20 || b == 0x7F) r[n++] = {kGlyphs[b], static_cast<uint8_t>(b)};
    // from_unicode searches by ch alone, so this order is what makes it work; should two bytes
    // ever share a glyph, the tie-break makes the lower byte the one found.
    std::sort(r.begin(), r.end(), [](const ReverseEntry& x, const ReverseEntry& y) {
        return x.ch != y.ch ? x.ch < y.ch : x.byte < y.byte;
    });
    return r;
}();

}  // namespace

int from_unicode(char32_t ch) {
    // Must come before the search: byte 0 also has the blank as its glyph, so a space looked up in
    // kReverse would give 0 instead of 20h.
    if (ch < 0x80) return static_cast<int>(ch);
    const auto* at = std::lower_bound(kReverse.begin(), kReverse.end(), ch,
                                      [](const ReverseEntry& e, char32_t c) { return e.ch < c; });
    // The search stops at the first entry not below ch, which may be the end or a larger
    // character; both mean no byte. U+25BA finds 10h, while U+20AC is not in the table and gives
    // -1.
    return at != kReverse.end() && at->ch == ch ? at->byte : -1;
}

std::string from_utf8(std::string_view utf8) {
    std::string out;
    // Each character takes at least one byte of UTF-8 and gives exactly one here, so the input
    // size is an upper bound.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch = decode_utf8(utf8, i);
        // A bad sequence arrives as U+FFFD, which has no entry either, so it takes the same path
        // as a character outside the code page.
        int b = from_unicode(ch);
        if (b < 0) {
            std::fprintf(stderr, "cp866: U+%04X has no code page 866 byte\n", static_cast<unsigned>(ch));
            assert(!"text outside code page 866");
            b = '?';
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

std::string encode_utf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        // The low six bits go in the last byte: U+0416 gives C0 | 10 = D0, then 80 | 16 = 96
        // (hex).
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
    return out;
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Where char is signed, a byte such as 80h would be negative, pass the ASCII test and
        // never reach the table.
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out.push_back(c);  // ASCII and the control codes pass through
        else out += encode_utf8(kGlyphs[b]);
    }
    return out;
}

}  // namespace cp866
