// A backend without a terminal: the screen stays in the buffer and keys come
// from a script. Tests drive every window, dialog and whole program on it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tui/screen.h"

// The whole screen, row by row, cols cells a row.
struct ScreenShot : std::vector<Cell> {
    using std::vector<Cell>::vector;
    int cols = kScreenCols;
};

class HeadlessBackend : public ScreenBackend {
public:
    // Recording, for looking inside a modal loop afterwards: with
    // record_before_key the screen is copied into before_key each time a key
    // is asked for, with record_presents the cells shown into shown at each
    // present. on_key_wait, when set, runs first at each ask, given how many
    // asks came before (a test can change the world under a running dialog).
    bool record_before_key = false;
    bool record_presents = false;
    std::vector<ScreenShot> before_key;
    std::vector<ScreenShot> shown;
    std::function<void(size_t asks_before)> on_key_wait;
    size_t key_asks = 0;

    // When the script runs out, reads give this key (Esc by default); after
    // exhausted_limit such reads the program is stopped, so that a test whose
    // script is too short fails instead of hanging.
    KeyCode exhausted_key = key::Esc;
    int exhausted_limit = 10000;
    int exhausted_reads = 0;
    uint8_t shift = 0;
    bool restores_earlier = false;  // as a terminal with an alternate screen
    int presents = 0;
    bool cursor_visible = false;
    int cursor_row = 0, cursor_col = 0;
    // The size the backend reports; a test changes it to lay the screen out anew.
    ScreenSize screen_size;

    void push(KeyCode k) { keys_.push_back(k); }
    void push(std::initializer_list<KeyCode> ks) { keys_.insert(keys_.end(), ks); }
    // Each character of the text as its KeyCode.
    void type(std::string_view text);
    size_t pending() const { return keys_.size(); }
    void clear() { keys_.clear(); }

    bool open() override { return true; }
    void close() override {}
    void present(const Cell* cells, ScreenSize size, int cursor_row, int cursor_col, bool cursor_visible) override;
    bool wait_key(KeyCode& key, int timeout_ms) override;
    uint8_t shift_state() override { return shift; }
    bool restores_earlier_screen() const override { return restores_earlier; }
    ScreenSize size() override { return screen_size; }

private:
    std::deque<KeyCode> keys_;
};

// Opens the screen layer on a fresh headless backend for the life of the
// object (tests), and closes it again.
class HeadlessScreen {
public:
    explicit HeadlessScreen(ScreenSize size = {});
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
    HeadlessBackend& keys() { return backend_; }

private:
    HeadlessBackend backend_;
};

// The characters of screen row `row`, columns first … last (-1: the last
// column), as UTF-8.
std::string screen_text(int row, int first = 0, int last = -1);
// The attribute of one cell.
uint8_t screen_attr(int row, int col);

// The same for a recorded screen, and a copy of the screen as it is now.
ScreenShot screen_shot();
inline Cell shot_cell(const ScreenShot& s, int row, int col) { return s[static_cast<size_t>(row * s.cols + col)]; }
inline uint8_t shot_attr(const ScreenShot& s, int row, int col) { return cell_attr(shot_cell(s, row, col)); }
std::string shot_text(const ScreenShot& s, int row, int first = 0, int last = -1);
