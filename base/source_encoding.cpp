/*
 * Guesses the encoding of a source text and maps CP1251 bytes to Unicode. Detection accepts UTF-8
 * first, by its byte order mark or by decoding the text, and only then weighs byte counts typical
 * of the two Cyrillic code pages against each other.
 */
#include "base/source_encoding.h"

#include "base/cp866.h"

namespace {

// CP1251 80h-BFh; C0h-FFh are U+0410-U+044F in order.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

}  // namespace

char32_t cp1251_char(unsigned char b) {
    if (b < 0x80) return b;
    // The last quarter needs no table: E0h gives 0410h + 20h = U+0430.
    if (b >= 0xC0) return char32_t(0x0410 + (b - 0xC0));
    return kCp1251High[b - 0x80];
}

bool is_valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();)
        if (cp866::decode_utf8(s, i) == cp866::kBadUtf8) return false;
    return true;
}

// substr shortens its result for a text under three bytes, so the comparison simply fails.
bool has_byte_order_mark(std::string_view s) { return s.substr(0, 3) == "\xEF\xBB\xBF"; }

SourceEncoding detect_source_encoding(std::string_view s) {
    if (has_byte_order_mark(s) || is_valid_utf8(s)) return SourceEncoding::utf8;
    long long cp1251 = 0, cp866 = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = uint8_t(s[i]);
        size_t run = 1;
        while (i + run < s.size() && s[i + run] == s[i]) ++run;
        i += run;
        // Three or more of one byte are a line drawn in a CP866 frame (═══,
        // ───), no word of either code page: they count for neither.
        if (run >= 3) continue;
        // Bytes E0-EF are letters in both code pages and decide nothing. "Привет" in CP866 is 8F
        // E0 A8 A2 A5 E2 and scores 4 to 0 for CP866; in CP1251 it is CF F0 E8 E2 E5 F2 and scores
        // 2 to 0 for CP1251.
        if ((c >= 0xC0 && c <= 0xDF) || c >= 0xF2) cp1251 += run;
        else if (c >= 0x80 && c <= 0xAF) cp866 += run;
    }
    return cp1251 > cp866 ? SourceEncoding::cp1251 : SourceEncoding::cp866;
}
