// Number words: decimal (no suffix or D), hexadecimal with H (a leading
// digit is not needed: ffh is 255), octal with O or Q, binary with B; any
// case. A suffix D, O, Q or B needs a leading digit, so words such as "bad"
// stay names.
#pragma once

#include <cstdint>
#include <string_view>

enum class number_word { none, value, too_big };

// Reads word as a number: none when it is no number word, too_big when it
// is one above 65535, else value is set.
number_word read_number_word(std::string_view word, uint16_t& value);

// A number word up to 65535.
inline bool parse_number(std::string_view word, uint16_t& value) {
    return read_number_word(word, value) == number_word::value;
}
