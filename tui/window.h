// Framed windows with a drop shadow, drawn over the screen and removed by
// putting the covered cells back.
#pragma once

#include <cstdint>

#include "tui/disposal.h"
#include "tui/screen.h"

// Eight frame characters (CP866), clockwise from the top-left corner:
// 0 top-left, 1 top edge, 2 top-right, 3 right edge, 4 bottom-right,
// 5 bottom edge, 6 bottom-left, 7 left edge.
struct FrameSet {
    uint8_t ch[8];
};

namespace frames {
extern const FrameSet raised;   // "┌─╖║╝═╘│": main windows, help viewer, drop-downs
extern const FrameSet single;   // "┌─┐│┘─└│": prompts, value and message boxes, dialogs
extern const FrameSet about;    // "╓─╖║╜─╙║": the about box
extern const FrameSet doubled;  // "╔═╗║╝═╚║": the file picker
}  // namespace frames

// The record embedded first in every window object.
struct FramedWindow {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    Cell* saved_cells = nullptr;  // owned: the window and its shadow's covered area
    uint16_t attribute = 0;
    uint16_t saved = 0;  // 1 while saved_cells is held
};

void window_open(FramedWindow& w, const FrameSet& frame, uint8_t attribute, int top, int left, int bottom, int right);
void window_draw_frame(const FrameSet& frame, int top, int left, int bottom, int right);
void window_close(FramedWindow& w);
// Closes the window if open; with Disposal::delete_object also releases the
// record itself (it must then have been made with new).
void window_destroy(FramedWindow* w, Disposal disposal);

// A box without a record: gives back the saved cells (nullptr, and nothing
// drawn, when no buffer could be had); box_close puts them back and frees them.
Cell* box_open(const FrameSet& frame, uint8_t attribute, int top, int left, int bottom, int right);
void box_close(Cell* saved, int top, int left, int bottom, int right);
