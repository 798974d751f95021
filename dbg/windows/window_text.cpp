/*
 * Writes text and numbers straight into screen cells, the UTF-8 and help variants by way of
 * put_text.
 */
#include "dbg/windows/window_text.h"

#include "base/cp866.h"
#include "tui/screen.h"

void put_text(int row, int col, uint8_t attribute, std::string_view text) {
    for (char ch : text) {
        // Text is cut at the right edge and does not wrap to the next row.
        if (col >= scr_cols()) return;
        scr_poke(row, col++, make_cell(static_cast<uint8_t>(ch), attribute));
    }
}

void put_utf8(int row, int col, const char* utf8, uint8_t attribute) {
    put_text(row, col, attribute, cp866::from_utf8(utf8));
}

void put_hex(int row, int col, uint8_t attribute, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The lowest digit comes first, so cells fill from the right; 1234h with two digits shows 34.
    for (int i = digits - 1; i >= 0; --i) {
        scr_poke(row, col + i, make_cell(static_cast<uint8_t>(kDigits[value & 0xF]), attribute));
        value >>= 4;
    }
}

void put_bin8(int row, int col, uint8_t attribute, uint8_t value) {
    // The mask starts at 80h, which puts bit 7 leftmost.
    for (int i = 0; i < 8; ++i) scr_poke(row, col + i, make_cell(value & (0x80 >> i) ? '1' : '0', attribute));
}

void put_editor_help(std::string_view text) {
    const int row = scr_last_row();
    scr_fill(make_cell(' ', 0x17), row, 0, row, scr_cols() - 1);
    put_text(row, 0, 0x17, text);
}
