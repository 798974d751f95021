// The ports and flags window (rows 2-13, columns 35-53 on the kit's screen;
// 12 × 19 cells from the layout's corner elsewhere): the model's latches
// 80h, 81h, 83h and flags S Z AC C P, items changed since the ports snapshot
// bright, and its modal editor.
#pragma once

#include <cstdint>

#include "dbg/machine/debugger_model.h"
#include "dbg/windows/snapshot_choice.h"
#include "tui/disposal.h"
#include "tui/window.h"

struct PortsWindow {
    FramedWindow window;
    DebuggerModel* model = nullptr;  // what is drawn and edited
    uint16_t selected = 1;           // the editor's item: 1-3 ports 80h 81h 83h, 4-8 flags S Z AC C P
    uint16_t radix = 16;             // 16 or 2, for the port values
    int dr = 0, dc = 0;              // rows and columns from the kit's place
};

// Fills `existing` or a new record (nullptr when none can be had), opens the
// window, writes its static parts, takes the snapshot, draws the items.
// top, left: the frame's corner (2, 35 on the kit's screen).
PortsWindow* ports_window_create(DebuggerModel& model, int top, int left, PortsWindow* existing);
// Closes the window; deletes the record with Disposal::delete_object.
void ports_window_destroy(PortsWindow* w, Disposal disposal);

// All eight items, bright where changed; then a new snapshot with Snapshot::take.
void ports_window_draw(PortsWindow& w, Snapshot snapshot);
// Radix commands of the view menu: 16 or 2, then a drawing with snapshot.
void ports_window_set_radix(PortsWindow& w, uint16_t radix);
// The modal editor (Alt+F, Alt+P); returns on Esc. The caller then draws the
// register window with snapshot and its status line.
void ports_window_edit(PortsWindow& w);
