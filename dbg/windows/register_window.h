// The register window (rows 16-22, columns 5-53 on the kit's screen; 7 × 49
// cells from the layout's corner elsewhere): the model's A F B C / D E H L
// / SP PC in a grid, values changed since the register snapshot bright, the
// processor model on its bottom frame, and its modal editor.
#pragma once

#include <cstdint>

#include "dbg/machine/debugger_model.h"
#include "dbg/windows/snapshot_choice.h"
#include "tui/disposal.h"
#include "tui/window.h"

// Register indices, in Tab order.
namespace reg {
enum : uint16_t { PC = 0, A, F, B, C, D, E, H, L, SP, count };
}

struct RegisterWindow {
    FramedWindow window;
    DebuggerModel* model = nullptr;  // what is drawn and edited
    uint16_t selected = reg::A;      // the editor's register, 0-9
    uint16_t radix = 16;             // 16 or 2, for the eight 8-bit registers
    int dr = 0, dc = 0;              // rows and columns from the kit's place
};

// Fills `existing` or a new record (nullptr when none can be had), opens the
// window, draws the grid and the cells, takes the snapshot.
// top, left: the frame's corner (16, 5 on the kit's screen).
RegisterWindow* register_window_create(DebuggerModel& model, int top, int left, RegisterWindow* existing);
// Closes the window; deletes the record with Disposal::delete_object.
void register_window_destroy(RegisterWindow* w, Disposal disposal);

// All ten cells, bright where changed, and the processor model on the bottom
// frame; then a new snapshot with Snapshot::take.
void register_window_draw(RegisterWindow& w, Snapshot snapshot);
// Radix commands of the view menu: 16 or 2, then a drawing with snapshot.
void register_window_set_radix(RegisterWindow& w, uint16_t radix);
// The modal editor (Alt+R); returns on Esc. The caller then draws the ports
// window with snapshot, the code window, and its status line.
void register_window_edit(RegisterWindow& w);
