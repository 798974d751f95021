// The memory dump (on the kit's screen rows 2-22, columns 58-75: 17 rows of
// 4 bytes; on larger screens the layout's rectangle, 8 or 16 bytes a row with
// their CP866 characters): bytes changed since the memory snapshot bright,
// and its modal editor.
#pragma once

#include <cstdint>

#include "dbg/machine/debugger_model.h"
#include "dbg/windows/screen_layout.h"
#include "dbg/windows/snapshot_choice.h"
#include "tui/disposal.h"
#include "tui/window.h"

// On the kit's screen.
constexpr int kMemoryRows = 17;
constexpr int kMemoryBytes = kMemoryRows * 4;  // 68 bytes in view

// Where the dump stands and how it is cut into rows.
struct MemoryShape {
    Rect rect;                // frame included
    int bytes_per_row = 4;    // 4, 8 or 16
    bool characters = false;  // the bytes' characters after them
};

struct MemoryWindow {
    FramedWindow window;             // opened only when the model has memory
    DebuggerModel* model = nullptr;  // what is drawn; without memory nothing is
    uint16_t top = 0;                // address of the first byte shown
    uint16_t cursor = 0;             // the editor's byte as an offset from top, below bytes()
    MemoryShape shape;
    int rows() const { return shape.rect.rows() - 4; }  // dump rows
    int bytes() const { return rows() * shape.bytes_per_row; }
};

// Fills `existing` or a new record (nullptr when none can be had) and, when
// the model has memory, opens and draws the window in the shape given.
MemoryWindow* memory_window_create(DebuggerModel& model, const MemoryShape& shape, MemoryWindow* existing);
// Closes the window; deletes the record with Disposal::delete_object (it must
// then have been made by memory_window_create(model, shape, nullptr)).
void memory_window_destroy(MemoryWindow* w, Disposal disposal);

// The drawing the debugger uses after steps and loads: changed bytes in 3Fh,
// then a new snapshot with Snapshot::take. Draws nothing without memory.
void memory_window_refresh(MemoryWindow& w, Snapshot snapshot);
// Draws the whole dump in 30h without comparison: from top, or with top
// moved to address first.
void memory_window_show(MemoryWindow& w);
void memory_window_show_from(MemoryWindow& w, uint16_t address);
// The memory becomes the reference for the next refresh (the model's snapshot).
void memory_window_snapshot(MemoryWindow& w);
// Draws the byte under the cursor in attribute and top + cursor in the
// "Текущий:" field.
void memory_window_draw_cursor(MemoryWindow& w, uint8_t attribute);
// The modal editor (Alt+M); returns on Esc. Does nothing without memory.
// The caller then redraws the code window and its status line.
void memory_window_edit(MemoryWindow& w);
