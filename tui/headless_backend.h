// A backend without a terminal: the screen stays in the buffer and keys come
// from a script. Tests drive every window, dialog and the whole debugger on it.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tui/screen.h"

class HeadlessBackend : public ScreenBackend {
public:
    // When the script runs out, reads give this key (Esc by default); after
    // exhausted_limit such reads the program is stopped, so that a test whose
    // script is too short fails instead of hanging.
    KeyCode exhausted_key = key::Esc;
    int exhausted_limit = 10000;
    int exhausted_reads = 0;
    uint8_t shift = 0;
    int presents = 0;
    bool cursor_visible = false;
    int cursor_row = 0, cursor_col = 0;

    void push(KeyCode k) { keys_.push_back(k); }
    void push(std::initializer_list<KeyCode> ks) { keys_.insert(keys_.end(), ks); }
    // Each character of the text as its KeyCode.
    void type(std::string_view text);
    size_t pending() const { return keys_.size(); }
    void clear() { keys_.clear(); }

    bool open() override { return true; }
    void close() override {}
    void present(const Cell* cells, int cursor_row, int cursor_col, bool cursor_visible) override;
    bool wait_key(KeyCode& key, int timeout_ms) override;
    uint8_t shift_state() override { return shift; }

private:
    std::deque<KeyCode> keys_;
};

// Opens the screen layer on a fresh headless backend for the life of the
// object (tests), and closes it again.
class HeadlessScreen {
public:
    HeadlessScreen();
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
    HeadlessBackend& keys() { return backend_; }

private:
    HeadlessBackend backend_;
};

// The characters of screen row `row`, columns first … last, as UTF-8.
std::string screen_text(int row, int first = 0, int last = kScreenCols - 1);
// The attribute of one cell.
uint8_t screen_attr(int row, int col);
