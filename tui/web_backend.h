// The browser's backend of the screen layer: the page draws the cells that
// present hands over and sends its key events here. What the browser itself
// must do (tell the page, let its event loop run while a key is awaited) is
// given by the host as two hooks, so the backend also runs without one.
#pragma once

#include <deque>
#include <string>

#include "tui/screen.h"

struct WebHostHooks {
    // The screen changed: the page redraws from cells() and the cursor.
    void (*presented)() = nullptr;
    // Lets the page run until a key was pushed or timeout_ms passed (-1: no
    // limit, 0: one turn, taken only when the last turn is a while ago).
    void (*await_key)(int timeout_ms) = nullptr;
};

class WebBackend final : public ScreenBackend {
public:
    explicit WebBackend(WebHostHooks hooks) : hooks_(hooks) {}

    bool open() override;
    void close() override;
    // The page's screen is the kit's 25 × 80, the size this backend reports.
    void present(const Cell* cells, ScreenSize size, int cursor_row, int cursor_col, bool cursor_visible) override;
    bool wait_key(KeyCode& key, int timeout_ms) override;
    void bell() override {}

    // From the page: a key event turned into a KeyCode (web_keys.h).
    void push_key(KeyCode k) { keys_.push_back(k); }

    // The screen as last presented, and the hardware cursor.
    const Cell* cells() const { return cells_; }
    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool is_open() const { return open_; }

    // The screen as 25 lines of Unicode text joined by "\n", every CP866
    // byte as its glyph (what a screen reader or a script reads).
    std::string text() const;

private:
    WebHostHooks hooks_;
    std::deque<KeyCode> keys_;
    Cell cells_[kScreenRows * kScreenCols] = {};
    int cursor_row_ = 0, cursor_col_ = 0;
    bool cursor_visible_ = false;
    bool open_ = false;
};
