/*
 * Tests the single digit reader at the edges of its ranges and the number reader on both sides of
 * its limit.
 */
#include "base/hex_digits.h"

#include <gtest/gtest.h>

TEST(HexDigits, DigitsOfEitherCaseAndNothingElse) {
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(hex_digit_value(c), c - '0');
    for (char c = 'A'; c <= 'F'; ++c) EXPECT_EQ(hex_digit_value(c), c - 'A' + 10);
    for (char c = 'a'; c <= 'f'; ++c) EXPECT_EQ(hex_digit_value(c), c - 'a' + 10);
    // The first six sit just outside the three digit ranges, such as '/' before '0' and ':' after
    // '9'.
    for (char c : {'/', ':', '@', 'G', '`', 'g', ' ', 'h', '\0', '\xA0'}) EXPECT_EQ(hex_digit_value(c), -1) << int(c);
}

TEST(HexDigits, TextsWithinAndBeyondTheLimit) {
    struct {
        const char* text;
        uint32_t limit;
        std::optional<uint32_t> value;
    } const cases[] = {
        {"0", 0xFF, 0},
        {"fF", 0xFF, 0xFF},
        {"100", 0xFF, std::nullopt},
        {"FFFF", 0xFFFF, 0xFFFF},
        {"10000", 0xFFFF, std::nullopt},
        {"0000000012", 0xFF, 0x12},
        {"", 0xFFFF, std::nullopt},
        {"12h", 0xFFFF, std::nullopt},
        {" 1", 0xFFFF, std::nullopt},
        {"-1", 0xFFFF, std::nullopt},
        {"FFFFFFFFF", 0xFFFFFFFF, std::nullopt},
        {"FFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF},
        {"A", 9, std::nullopt},
        {"9", 9, 9},
    };
    // Leading zeros do not count towards the limit, so ten digits can still give 12h. Nine F
    // digits pass 32 bits, but the 64-bit sum holds them long enough to be refused.
    for (const auto& c : cases) EXPECT_EQ(parse_hex_digits(c.text, c.limit), c.value) << c.text;
}
