/*
 * Draws framed windows straight onto the screen and undoes them from a copy of the cells they
 * cover. Opening saves the area, then fills, frames and shadows it; closing restores the same
 * rectangle and frees the copy. Windows keep buffer and position in a record, while boxes leave
 * both to the caller.
 */
#include "tui/window.h"

#include <new>

namespace frames {
// clang-format off
const FrameSet raised  = {{0xDA, 0xC4, 0xB7, 0xBA, 0xBC, 0xCD, 0xD4, 0xB3}};
const FrameSet single  = {{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3}};
const FrameSet about   = {{0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xC4, 0xD3, 0xBA}};
const FrameSet doubled = {{0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA}};
// clang-format on
}  // namespace frames

namespace {

// The shadow adds two columns and one row: a 3 × 3 window needs 5 × 4 = 20 cells.
int covered_cells(int top, int left, int bottom, int right) { return (right - left + 3) * (bottom - top + 2); }

// Fill, frame and shadow: steps 4 to 6 of opening.
void draw_window(const FrameSet& frame, uint8_t attribute, int top, int left, int bottom, int right) {
    scr_fill(make_cell(' ', attribute), top, left, bottom, right);
    window_draw_frame(frame, top, left, bottom, right);
    // The shadow keeps the characters beneath and changes only their attribute, so it must be
    // drawn after the area was saved.
    for (int c = left + 2; c <= right + 2; ++c)
        scr_poke(bottom + 1, c, make_cell(cell_char(scr_peek(bottom + 1, c)), 0x07));
    for (int r = top + 1; r <= bottom; ++r)
        for (int c = right + 1; c <= right + 2; ++c) scr_poke(r, c, make_cell(cell_char(scr_peek(r, c)), 0x07));
}

}  // namespace

// Writes in the current attribute, which the caller sets first. The edge loops leave out the
// corners, which are put in last.
void window_draw_frame(const FrameSet& frame, int top, int left, int bottom, int right) {
    for (int c = left + 1; c <= right - 1; ++c) {
        scr_move(top, c);
        scr_putc(frame.ch[1]);
        scr_move(bottom, c);
        scr_putc(frame.ch[5]);
    }
    for (int r = top + 1; r <= bottom - 1; ++r) {
        scr_move(r, left);
        scr_putc(frame.ch[7]);
        scr_move(r, right);
        scr_putc(frame.ch[3]);
    }
    scr_move(top, left);
    scr_putc(frame.ch[0]);
    scr_move(top, right);
    scr_putc(frame.ch[2]);
    scr_move(bottom, left);
    scr_putc(frame.ch[6]);
    scr_move(bottom, right);
    scr_putc(frame.ch[4]);
}

void window_open(FramedWindow& w, const FrameSet& frame, uint8_t attribute, int top, int left, int bottom, int right) {
    // An open window is closed first, over the area it covers now.
    if (w.saved) window_close(w);
    w.top = static_cast<int16_t>(top);
    w.left = static_cast<int16_t>(left);
    w.bottom = static_cast<int16_t>(bottom);
    w.right = static_cast<int16_t>(right);
    w.attribute = attribute;
    scr_set_attr(attribute);
    // If this fails the window is still drawn, but saved stays 0 and window_close will restore
    // nothing.
    w.saved_cells = new (std::nothrow) Cell[covered_cells(top, left, bottom, right)];
    w.saved = w.saved_cells ? 1 : 0;
    if (w.saved) scr_save(w.saved_cells, top, left, bottom + 1, right + 2);
    draw_window(frame, attribute, top, left, bottom, right);
}

void window_close(FramedWindow& w) {
    if (!w.saved) return;
    scr_restore(w.saved_cells, w.top, w.left, w.bottom + 1, w.right + 2);
    delete[] w.saved_cells;
    // Clearing both fields makes a second close return at once instead of restoring and freeing
    // again.
    w.saved_cells = nullptr;
    w.saved = 0;
}

void window_destroy(FramedWindow* w, Disposal disposal) {
    if (!w) return;
    window_close(*w);
    if (disposal == Disposal::delete_object) delete w;
}

Cell* box_open(const FrameSet& frame, uint8_t attribute, int top, int left, int bottom, int right) {
    scr_set_attr(attribute);
    Cell* saved = new (std::nothrow) Cell[covered_cells(top, left, bottom, right)];
    // Unlike window_open, a box without a buffer is not drawn, though the current attribute has
    // already changed.
    if (!saved) return nullptr;
    scr_save(saved, top, left, bottom + 1, right + 2);
    draw_window(frame, attribute, top, left, bottom, right);
    return saved;
}

void box_close(Cell* saved, int top, int left, int bottom, int right) {
    if (!saved) return;
    // The buffer carries no position, so the coordinates must be those given to box_open.
    scr_restore(saved, top, left, bottom + 1, right + 2);
    delete[] saved;
}
