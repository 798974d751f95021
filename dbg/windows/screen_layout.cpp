#include "dbg/windows/screen_layout.h"

#include <algorithm>

namespace {

// The fixed sizes of the windows whose contents do not grow.
constexpr int kPortsRows = 12, kPortsCols = 19;
constexpr int kRegistersRows = 7, kRegistersCols = 49;
constexpr int kCodeRows = 12, kCodeCols = 27;
// Between a window and the next: its two shadow columns and one blank (two
// rows: the shadow row and one blank).
constexpr int kGapCols = 3, kGapRows = 2;
constexpr int kTopRow = 2;
// The console's area, from this many rows, and the rows it needs at least.
constexpr int kConsoleFromRows = 40, kConsoleMinRows = 8;

// A memory window's width for bytes a row: frame, address and ':', the bytes
// with one separator between them, and a blank and the characters.
int memory_cols(int bytes, bool characters) { return 2 + 5 + bytes * 3 - 1 + (characters ? 1 + bytes : 0); }

Rect at(int top, int left, int rows, int cols) { return {top, left, top + rows - 1, left + cols - 1}; }

}  // namespace

ScreenLayout screen_layout(int rows, int cols) {
    ScreenLayout l;
    l.rows = std::max(rows, kMinScreenRows);
    l.cols = std::max(cols, kMinScreenCols);
    l.status_row = l.rows - 1;
    // The last row the windows use: the one above the shadow row above the
    // status row (at 24 rows the status row takes the shadow row's place).
    const int last = std::max(l.rows, 25) - 3;
    const int extra_rows = last - 22;
    const bool console = l.rows >= kConsoleFromRows;

    if (l.cols >= 120 && l.rows >= 30) {
        // A band of code, ports and registers; the memory window below it.
        l.memory_bytes_per_row = 16;
        l.memory_characters = true;
        const int left = 2;
        const int code_rows = kCodeRows + extra_rows / 3;
        const int code_cols = l.cols - left - 2 * kGapCols - kPortsCols - kRegistersCols - 2;
        l.code = at(kTopRow, left, code_rows, code_cols);
        l.ports = at(kTopRow, l.code.right + kGapCols + 1, kPortsRows, kPortsCols);
        l.registers = at(kTopRow, l.ports.right + kGapCols + 1, kRegistersRows, kRegistersCols);
        const int memory_top = l.code.bottom + kGapRows + 1;
        l.memory = {memory_top, left, last, left + memory_cols(16, true) - 1};
        if (console && l.memory.right + kGapCols + 1 + 20 <= l.cols - 3)
            l.console = {memory_top, l.memory.right + kGapCols + 1, last, l.cols - 3};
        return l;
    }

    // The kit's arrangement: code and ports side by side over the registers,
    // the memory window down the right.
    int left = 5, right_margin = 4;
    if (l.cols >= 100) {
        l.memory_bytes_per_row = 8;
        l.memory_characters = true;
        left = 2;
        right_margin = 2;
    }
    const int memory_width = memory_cols(l.memory_bytes_per_row, l.memory_characters);
    const int code_cols = l.cols - left - kGapCols - kPortsCols - (kGapCols + 1) - memory_width - right_margin;
    int code_rows = kCodeRows + extra_rows;
    int console_rows = 0;
    if (console) {
        console_rows = std::max(kConsoleMinRows, (extra_rows * 2) / 3 - kGapRows);
        code_rows = kCodeRows + extra_rows - console_rows - kGapRows;
    }
    l.code = at(kTopRow, left, code_rows, code_cols);
    l.ports = at(kTopRow, l.code.right + kGapCols + 1, kPortsRows, kPortsCols);
    l.memory = {kTopRow, l.ports.right + kGapCols + 2, last, l.ports.right + kGapCols + 1 + memory_width};
    l.registers = at(l.code.bottom + kGapRows + 1, left, kRegistersRows, kRegistersCols);
    if (console) l.console = {l.registers.bottom + kGapRows + 1, left, last, l.ports.right};
    return l;
}
