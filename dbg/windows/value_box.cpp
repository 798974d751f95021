#include "dbg/windows/value_box.h"

#include <algorithm>

#include "dbg/windows/window_text.h"
#include "tui/line_editor.h"
#include "tui/window.h"

std::optional<uint16_t> parse_hex_field(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<uint16_t>(value);
}

std::optional<uint16_t> run_value_box(const ValueBox& box) {
    char field[5] = {};
    int max_length = std::clamp(box.max_length, 1, 4);
    scr_show_cursor();
    Cell* saved = box_open(frames::single, 0x17, box.top, box.left, box.bottom, box.right);
    put_text(box.prompt_row, box.prompt_col, 0x17, box.prompt);
    line_edit(field, max_length, box.field_col, box.field_row, box.field_width, 0x07, accept_hex_digit);
    box_close(saved, box.top, box.left, box.bottom, box.right);
    scr_hide_cursor();
    return parse_hex_field(field);
}
