// The ports and flags window (rows 2-13, columns 35-53): latches 80h, 81h,
// 83h and the flags S Z AC C P, changed items bright, and its modal editor.
#pragma once

#include <cstdint>

#include "tui/window.h"

struct PortsWindow {
    FramedWindow window;
    uint8_t last_flags = 0;  // bits from the lowest: S, Z, AC, C, P at the last snapshot
    uint8_t last_port_80 = 0, last_port_81 = 0, last_port_83 = 0;
    uint16_t selected = 1;   // the editor's item: 1-3 ports 80h 81h 83h, 4-8 flags S Z AC C P
    uint16_t radix = 16;     // 16 or 2, for the port values
};

// Fills `existing` or a new record (nullptr when none can be had), opens the
// window, writes its static parts, takes the snapshot, draws the items.
// Installs accept_hex_digit as the line editor's filter.
PortsWindow* ports_window_create(PortsWindow* existing = nullptr);
// Closes the window; deletes the record when bit 0 of flags is set.
void ports_window_destroy(PortsWindow* w, unsigned flags);

// All eight items, bright where changed; then a snapshot when snapshot is 1.
void ports_window_draw(PortsWindow& w, int snapshot);
// Radix commands of the view menu: 16 or 2, then a drawing with snapshot.
void ports_window_set_radix(PortsWindow& w, uint16_t radix);
// The modal editor (Alt+F, Alt+P); returns on Esc. The caller then draws the
// register window with snapshot and its status line.
void ports_window_edit(PortsWindow& w);
