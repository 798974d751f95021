// Where the debugger's windows stand on a terminal of rows × columns (at
// least 24 × 80). At 80 columns the windows stand as on the kit's 80 × 25
// screen; at 24 rows the status row moves up into the background row above
// it. Extra rows go to the code window and the memory window, extra columns
// to the code window. From 100 columns the memory window shows 8 bytes a row
// and their characters; from 120 columns and 30 rows it shows 16, in a band
// below the other three windows (beside them it would not fit). From 40
// rows the console window has an area of its own.
#pragma once

struct Rect {
    int top = 0, left = 0, bottom = -1, right = -1;  // inclusive; empty when bottom < top
    bool empty() const { return bottom < top || right < left; }
    int rows() const { return bottom - top + 1; }
    int cols() const { return right - left + 1; }
};

struct ScreenLayout {
    int rows = 25, cols = 80;
    Rect code, ports, registers, memory;
    Rect console;  // empty when the console window has no area of its own
    int memory_bytes_per_row = 4;
    bool memory_characters = false;  // the bytes' CP866 characters beside them
    int status_row = 24;
};

constexpr int kMinScreenRows = 24, kMinScreenCols = 80;

// The layout of a terminal of at least 24 × 80 (smaller sizes are taken as that).
ScreenLayout screen_layout(int rows, int cols);
