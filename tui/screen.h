// The text screen and the keyboard, as both programs use them.
//
// The operations work on one buffer of Cells; a backend shows the buffer on a
// terminal (ncursesw) or keeps it for tests (headless, with scripted keys).
// The buffer has the backend's size, at least 24 × 80 (the kit's screen is
// 25 × 80); a terminal smaller than that shows a notice instead. When the
// backend's size changes, the buffer follows at the next key wait, keeping
// what fits, and the wait gives no key so that the program can lay itself out
// again (scr_size_changes counts the changes).
// Drawing only changes the buffer; it reaches the terminal when input is
// awaited, when the cursor is synchronised, or on scr_flush.
#pragma once

#include <cstdint>

#include "tui/keys.h"

// Character (code page 866) in the low byte, PC attribute in the high byte.
using Cell = uint16_t;

// The kit's screen; the buffer is never smaller than kMinRows × kScreenCols.
constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kMinRows = 24;

struct ScreenSize {
    int rows = kScreenRows, cols = kScreenCols;
    bool operator==(const ScreenSize&) const = default;
};

constexpr Cell make_cell(uint8_t ch, uint8_t attr) { return static_cast<Cell>(attr << 8 | ch); }
constexpr uint8_t cell_char(Cell c) { return c & 0xFF; }
constexpr uint8_t cell_attr(Cell c) { return c >> 8; }

// What a backend does for the screen layer.
class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    // Shows the buffer (row-major, size.rows × size.cols) and the hardware cursor.
    virtual void present(const Cell* cells, ScreenSize size, int cursor_row, int cursor_col, bool cursor_visible) = 0;
    // Waits up to timeout_ms (-1: for ever, 0: not at all) for a key. Gives
    // true and the key when one arrived; false also when the size changed.
    virtual bool wait_key(KeyCode& key, int timeout_ms) = 0;
    // The size of the screen the backend shows, in cells.
    virtual ScreenSize size() { return {}; }
    // Shift-state bits (0x08: Alt held); a terminal cannot tell and gives 0.
    virtual uint8_t shift_state() { return 0; }
    virtual void bell() {}
    // True when, once closed, it shows again what was there before it opened
    // (a terminal's alternate screen).
    virtual bool restores_earlier_screen() const { return false; }
};

// Chooses the backend that scr_open uses; nullptr selects the terminal. The
// caller keeps ownership.
void scr_set_backend(ScreenBackend* backend);
ScreenBackend* scr_backend();

bool scr_open();
void scr_close();
bool scr_is_open();
// The open backend's restores_earlier_screen; false when none is open.
bool scr_restores_earlier_screen();
// The buffer's size: rows and columns.
int scr_rows();
int scr_cols();
// How many times the size has changed since the screen was opened.
unsigned scr_size_changes();
// The bottom row, where the programs keep their status and key help.
inline int scr_last_row() { return scr_rows() - 1; }
void scr_set_attr(uint8_t attr);
uint8_t scr_get_attr();
void scr_move(int row, int col);
int scr_row();
int scr_col();
void scr_sync_cursor();
void scr_putc(uint8_t ch);
void scr_puts(const char* s);  // CP866 bytes
[[gnu::format(printf, 1, 2)]] void scr_printf(const char* fmt, ...);
void scr_poke(int row, int col, Cell cell);
Cell scr_peek(int row, int col);
void scr_fill(Cell cell, int top, int left, int bottom, int right);
void scr_save(Cell* buf, int top, int left, int bottom, int right);
void scr_restore(const Cell* buf, int top, int left, int bottom, int right);
void scr_hide_cursor();
void scr_show_cursor();
int scr_hide_count();
// Sends pending changes to the backend now.
void scr_flush();

// Keyboard service.
KeyCode kbd_read();
KeyCode kbd_peek();  // 0: no key; 0xFFFF: a waiting key whose code is 0
uint8_t kbd_shift();
// Console input.
int con_key_waiting();
uint16_t con_read_key();
// Waits up to timeout_ms for a key without taking it; true when one waits.
bool kbd_wait(int timeout_ms);
