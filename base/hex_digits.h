// Hexadecimal digits as every reader of addresses and bytes takes them:
// 0-9 and A-F in either case, nothing else (no sign, no blanks, no suffix).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The digit's value, or -1 for any other character.
constexpr int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of a text of digits only; nothing when it is empty, holds any
// other character, or its value passes limit.
constexpr std::optional<uint32_t> parse_hex_digits(std::string_view text, uint32_t limit) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;  // at most limit × 16 + 15: no overflow
    for (char c : text) {
        const int d = hex_digit_value(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(d);
        if (value > limit) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}
