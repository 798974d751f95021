/*
 * Tries a word as plain decimal first, then takes its last letter as a base suffix and reads the
 * rest in that base.
 */
#include "asm/number_word.h"

namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    char lower = char(c | 0x20);
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    // Above every base used here, so the caller's single range check refuses it.
    return 99;
}

// digits in base; none when a character is no digit of the base.
number_word read_digits(std::string_view digits, unsigned base, uint16_t& value) {
    if (digits.empty()) return number_word::none;
    uint32_t v = 0;
    bool big = false;
    for (char c : digits) {
        unsigned d = unsigned(digit_value(c));
        if (d >= base) return number_word::none;
        v = v * base + d;
        if (v > 0xFFFF) {
            big = true;
            // The loop goes on after an overflow, because a later bad character must still make
            // the word no number at all.
            v = 0x10000;  // stays above the limit without overflowing
        }
    }
    if (big) return number_word::too_big;
    value = uint16_t(v);
    return number_word::value;
}

}  // namespace

number_word read_number_word(std::string_view w, uint16_t& value) {
    if (w.empty()) return number_word::none;
    // The letter in 12d or 101b is no decimal digit, so such words come back as none and reach the
    // suffix step.
    if (number_word r = read_digits(w, 10, value); r != number_word::none) return r;
    char suffix = char(w.back() | 0x20);
    std::string_view body = w.substr(0, w.size() - 1);
    // Tested before the leading-digit rule, which hexadecimal is spared; a lone h leaves no digits
    // and gives none.
    if (suffix == 'h') return read_digits(body, 16, value);
    if (body.empty() || body[0] < '0' || body[0] > '9') return number_word::none;
    switch (suffix) {
    case 'd': return read_digits(body, 10, value);
    case 'o':
    case 'q': return read_digits(body, 8, value);
    case 'b': return read_digits(body, 2, value);
    default: return number_word::none;
    }
}
