/*
 * Holds the text screen in one global buffer and passes it, and the keys, between the programs and
 * a ScreenBackend. Drawing changes cells and sets dirty; scr_flush hands the whole buffer to the
 * backend and clears the flag. All key functions go through fetch, which follows a change of size,
 * flushes the drawing and then waits, keeping the key it gets as pending until kbd_read takes it.
 * The logical cursor, where text goes, is apart from the hardware cursor, which follows it only in
 * scr_sync_cursor.
 */
#include "tui/screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "tui/host.h"

namespace {

// The screen: one buffer, the logical cursor, the current attribute and the
// hide count of the hardware cursor.
struct Screen {
    // Filled from the start, so drawing before scr_open has cells to write to; scr_open then
    // blanks them.
    std::vector<Cell> cells = std::vector<Cell>(kScreenRows * kScreenCols, make_cell(' ', 0x07));
    int rows = kScreenRows, cols = kScreenCols;
    unsigned size_changes = 0;
    int row = 0, col = 0;
    uint8_t attr = 0x07;
    int hide_count = 0;
    bool open = false;
    bool dirty = true;
    int hw_row = 0, hw_col = 0;  // where the hardware cursor was last put
    ScreenBackend* chosen = nullptr;
    ScreenBackend* backend = nullptr;
    // A key read ahead by kbd_peek or con_key_waiting, not yet taken.
    bool have_pending = false;
    // Needs the flag beside it, since 0 is a possible code of a waiting key.
    KeyCode pending = 0;
};

Screen screen;

bool on_screen(int row, int col) { return row >= 0 && row < screen.rows && col >= 0 && col < screen.cols; }

// Checks nothing: callers test on_screen or clip first. Rows lie one after another, so with 80
// columns row 2, column 5 is cell 165.
Cell& cell_at(int row, int col) { return screen.cells[static_cast<size_t>(row * screen.cols + col)]; }

void scroll_up() {
    std::copy(screen.cells.begin() + screen.cols, screen.cells.end(), screen.cells.begin());
    // The new bottom row takes the current attribute, not the default 0x07.
    std::fill(screen.cells.end() - screen.cols, screen.cells.end(), make_cell(' ', screen.attr));
    screen.dirty = true;
}

void next_row() {
    screen.col = 0;
    if (++screen.row >= screen.rows) {
        screen.row = screen.rows - 1;
        scroll_up();
    }
}

// The backend's size; a size below the least the programs lay out keeps the
// buffer as it is (the terminal shows its notice meanwhile), and so does the
// kit's size at open.
ScreenSize wanted_size(ScreenBackend* b, ScreenSize now) {
    const ScreenSize s = b ? b->size() : ScreenSize{};
    if (s.rows < kMinRows || s.cols < kScreenCols) return now;
    return s;
}

// A new size for the buffer: what fits of the old cells stays, the rest is blank.
void resize_to(ScreenSize size) {
    std::vector<Cell> cells(static_cast<size_t>(size.rows * size.cols), make_cell(' ', 0x07));
    for (int r = 0; r < std::min(size.rows, screen.rows); ++r)
        for (int c = 0; c < std::min(size.cols, screen.cols); ++c)
            cells[static_cast<size_t>(r * size.cols + c)] = cell_at(r, c);
    // The copying above went through cell_at, which depends on the old cols, so the buffer and its
    // size change only after it.
    screen.cells = std::move(cells);
    screen.rows = size.rows;
    screen.cols = size.cols;
    screen.dirty = true;
}

// True when the backend's size changed and the buffer has followed it.
bool follow_backend_size() {
    const ScreenSize want = wanted_size(screen.backend, {screen.rows, screen.cols});
    if (want == ScreenSize{screen.rows, screen.cols}) return false;
    resize_to(want);
    ++screen.size_changes;
    return true;
}

// Opens the screen on first use; gives nullptr when that fails, because scr_open then clears
// backend.
ScreenBackend* active() {
    if (!screen.open) scr_open();
    return screen.backend;
}

}  // namespace

// Takes effect at the next scr_open; a screen that is open keeps its backend.
void scr_set_backend(ScreenBackend* backend) { screen.chosen = backend; }

ScreenBackend* scr_backend() { return screen.backend; }

bool scr_open() {
    if (screen.open) return true;
    screen.backend = screen.chosen ? screen.chosen : host_default_backend();
    if (!screen.backend || !screen.backend->open()) {
        screen.backend = nullptr;
        return false;
    }
    // The size is asked for only once the backend is open. One that is too small gives the default
    // 25 × 80.
    const ScreenSize size = wanted_size(screen.backend, {});
    screen.rows = size.rows;
    screen.cols = size.cols;
    screen.cells.assign(static_cast<size_t>(size.rows * size.cols), make_cell(' ', 0x07));
    screen.size_changes = 0;
    screen.row = screen.col = 0;
    screen.attr = 0x07;
    screen.hide_count = 0;
    // A key read ahead in an earlier session is dropped.
    screen.have_pending = false;
    screen.open = true;
    screen.dirty = true;
    return true;
}

void scr_close() {
    if (!screen.open) return;
    scr_sync_cursor();
    // Shown once more with the cursor visible whatever hide_count says, so that unbalanced hiding
    // does not outlast the screen.
    screen.backend->present(screen.cells.data(), {screen.rows, screen.cols}, screen.hw_row, screen.hw_col, true);
    screen.backend->close();
    screen.open = false;
    screen.backend = nullptr;
}

bool scr_is_open() { return screen.open; }

// The open test comes first because backend is null while the screen is closed.
bool scr_restores_earlier_screen() { return screen.open && screen.backend->restores_earlier_screen(); }
int scr_rows() { return screen.rows; }
int scr_cols() { return screen.cols; }
unsigned scr_size_changes() { return screen.size_changes; }

void scr_set_attr(uint8_t attr) { screen.attr = attr; }
uint8_t scr_get_attr() { return screen.attr; }

void scr_move(int row, int col) {
    screen.row = row;
    screen.col = col;
}

int scr_row() { return screen.row; }
int scr_col() { return screen.col; }

void scr_sync_cursor() {
    // scr_move accepts any position, so the hardware cursor is clamped: row 25 of a 25-row screen
    // becomes row 24. The logical cursor keeps its value.
    screen.hw_row = std::clamp(screen.row, 0, screen.rows - 1);
    screen.hw_col = std::clamp(screen.col, 0, screen.cols - 1);
    screen.dirty = true;
    scr_flush();
}

void scr_putc(uint8_t ch) {
    switch (ch) {
    case 7:
        if (ScreenBackend* b = active()) b->bell();
        return;
    case 8:
        // Moves back without erasing, and stops at the left edge.
        if (screen.col > 0) --screen.col;
        return;
    case 9:
        // Goes to the next multiple of 8 and leaves the cells between as they are: column 5
        // becomes 8, and on 80 columns 75 becomes 80, which wraps.
        screen.col = (screen.col / 8 + 1) * 8;
        if (screen.col >= screen.cols) next_row();
        return;
    case 10:
    case 11:
    case 12: next_row(); return;
    case 13: screen.col = 0; return;
    case 127: return;
    default: break;
    }
    if (!on_screen(screen.row, screen.col)) {
        // A cursor placed off the screen (row 25, say) writes nothing.
        return;
    }
    cell_at(screen.row, screen.col) = make_cell(ch, screen.attr);
    screen.dirty = true;
    // Wraps as soon as the last column is filled, so a character in the bottom right corner
    // scrolls the screen; scr_poke writes there without scrolling.
    if (++screen.col >= screen.cols) next_row();
}

void scr_puts(const char* s) {
    while (*s) scr_putc(static_cast<uint8_t>(*s++));
}

void scr_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    // The measuring call uses up its argument list, so it gets a copy and ap stays fresh for the
    // real formatting.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n > 0) {
        std::vector<char> text(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, ap);
        scr_puts(text.data());
    }
    va_end(ap);
}

void scr_poke(int row, int col, Cell cell) {
    if (!on_screen(row, col)) return;
    cell_at(row, col) = cell;
    screen.dirty = true;
}

Cell scr_peek(int row, int col) { return on_screen(row, col) ? cell_at(row, col) : make_cell(' ', 0x07); }

void scr_fill(Cell cell, int top, int left, int bottom, int right) {
    // Clipped to the screen once, then filled row by row.
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, screen.rows - 1);
    right = std::min(right, screen.cols - 1);
    if (top > bottom || left > right) return;
    // The cells of a row are contiguous, so one reference to the leftmost is enough to fill it.
    for (int r = top; r <= bottom; ++r) std::fill_n(&cell_at(r, left), right - left + 1, cell);
    screen.dirty = true;
}

// buf needs room for the whole rectangle, 30 cells for 3 rows of 10. Cells off the screen are
// stored as blanks, which keeps buf in step with scr_restore over the same rectangle.
void scr_save(Cell* buf, int top, int left, int bottom, int right) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) *buf++ = scr_peek(r, c);
}

void scr_restore(const Cell* buf, int top, int left, int bottom, int right) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) scr_poke(r, c, *buf++);
}

// Calls nest: the cursor shows again only after as many scr_show_cursor calls.
void scr_hide_cursor() {
    ++screen.hide_count;
    screen.dirty = true;
}

void scr_show_cursor() {
    // A surplus call is ignored; otherwise the unsigned-looking count would go below zero and the
    // cursor would stay hidden.
    if (screen.hide_count == 0) return;
    --screen.hide_count;
    screen.dirty = true;
}

int scr_hide_count() { return screen.hide_count; }

void scr_flush() {
    if (!screen.open || !screen.dirty) return;
    screen.backend->present(screen.cells.data(), {screen.rows, screen.cols}, screen.hw_row, screen.hw_col,
                            screen.hide_count == 0);
    screen.dirty = false;
}

// --- keyboard -------------------------------------------------------------

namespace {
bool fetch(int timeout_ms) {
    // A key already read ahead is given before anything else, even before a change of size is
    // noticed.
    if (screen.have_pending) return true;
    ScreenBackend* b = active();
    if (!b) return false;
    // Done before the flush, so that the backend is not sent a buffer of the old size. Giving
    // false lets the caller lay itself out again.
    if (follow_backend_size()) return false;
    scr_flush();
    KeyCode k = 0;
    if (!b->wait_key(k, timeout_ms)) {
        // The wait may have ended because of a new size; the buffer follows now, and this false is
        // the caller's chance to see it.
        follow_backend_size();
        return false;
    }
    screen.pending = k;
    screen.have_pending = true;
    return true;
}
}  // namespace

bool kbd_wait(int timeout_ms) { return fetch(timeout_ms); }

// Goes on waiting through changes of size, so a program that redraws on them should call kbd_wait
// first and compare scr_size_changes.
KeyCode kbd_read() {
    while (!fetch(-1)) {
        // Without a screen no key can come: give Esc, which ends every modal loop.
        if (!screen.open) return key::Esc;
    }
    screen.have_pending = false;
    return screen.pending;
}

KeyCode kbd_peek() {
    if (!fetch(0)) return 0;
    // Leaves the key pending for kbd_read. Code 0 is turned into 0xFFFF because 0 already means
    // that no key waits.
    return screen.pending == 0 ? 0xFFFF : screen.pending;
}

uint8_t kbd_shift() {
    ScreenBackend* b = active();
    return b ? b->shift_state() : 0;
}

int con_key_waiting() { return fetch(0) ? 1 : 0; }

// Takes the same pending key as kbd_read, so console and keyboard calls can be mixed without
// losing one.
uint16_t con_read_key() { return console_form(kbd_read()); }
