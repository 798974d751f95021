// The one-field prompt box of the debugger's editors and of the start-point
// prompt: a framed box in 17h, a prompt line, a hexadecimal input field.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct ValueBox {
    int top, left, bottom, right;  // the box
    int prompt_row, prompt_col;
    std::string_view prompt;  // CP866
    int max_length;           // characters the field takes, at most 4
    int field_col, field_row, field_width;
};

// Shows the cursor, opens the box, runs the line editor on an empty field,
// closes the box and hides the cursor again. Gives the value when the field
// held a hexadecimal number, nothing after Esc or an empty field.
std::optional<uint16_t> run_value_box(const ValueBox& box);

// The text as a hexadecimal number of 1-4 digits (trailing blanks ignored);
// nothing for anything else.
std::optional<uint16_t> parse_hex_field(std::string_view text);
