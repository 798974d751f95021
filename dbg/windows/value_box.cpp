/*
 * Asks for a hexadecimal number in a temporary framed box and converts what was typed once the box
 * is gone.
 */
#include "dbg/windows/value_box.h"

#include <algorithm>

#include "base/hex_digits.h"
#include "dbg/windows/window_text.h"
#include "tui/line_editor.h"
#include "tui/window.h"

std::optional<uint16_t> parse_hex_field(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Tested after trimming, so four digits followed by blanks still pass.
    if (text.size() > 4) return std::nullopt;
    const std::optional<uint32_t> value = parse_hex_digits(text, 0xFFFF);
    if (!value) return std::nullopt;
    return static_cast<uint16_t>(*value);
}

std::optional<uint16_t> run_value_box(const ValueBox& box) {
    char field[5] = {};
    // At most 4 digits leave room for the NUL in field[5].
    int max_length = std::clamp(box.max_length, 1, 4);
    scr_show_cursor();
    // saved must go to box_close with the same four coordinates.
    Cell* saved = box_open(frames::single, 0x17, box.top, box.left, box.bottom, box.right);
    put_text(box.prompt_row, box.prompt_col, 0x17, box.prompt);
    line_edit(field, max_length, box.field_col, box.field_row, box.field_width, 0x07, accept_hex_digit);
    box_close(saved, box.top, box.left, box.bottom, box.right);
    scr_hide_cursor();
    return parse_hex_field(field);
}
