// Test screen for the debugger's windows: the headless backend, with a copy of
// the screen kept each time a key is awaited and each time the screen is
// shown, so that tests can look at what a modal editor drew before a key.
#pragma once

#include <string>
#include <vector>

#include "dbg/debugger_model.h"
#include "tui/cp866.h"
#include "tui/headless_backend.h"

using ScreenCopy = std::vector<Cell>;

class RecordingBackend : public HeadlessBackend {
public:
    std::vector<ScreenCopy> before_key;  // the screen as each key was awaited
    std::vector<ScreenCopy> shown;       // the screen at each present

    void present(const Cell* cells, int row, int col, bool visible) override {
        HeadlessBackend::present(cells, row, col, visible);
        shown.emplace_back(cells, cells + kScreenRows * kScreenCols);
    }
    bool wait_key(KeyCode& key, int timeout_ms) override {
        before_key.push_back(copy_screen());
        return HeadlessBackend::wait_key(key, timeout_ms);
    }
    static ScreenCopy copy_screen() {
        ScreenCopy s;
        for (int r = 0; r < kScreenRows; ++r)
            for (int c = 0; c < kScreenCols; ++c) s.push_back(scr_peek(r, c));
        return s;
    }
};

// Opens the screen on a RecordingBackend, with a fresh model for the windows.
class WindowTestScreen {
public:
    WindowTestScreen() {
        scr_close();
        scr_set_backend(&backend_);
        scr_open();
    }
    ~WindowTestScreen() {
        scr_close();
        scr_set_backend(nullptr);
    }
    WindowTestScreen(const WindowTestScreen&) = delete;
    WindowTestScreen& operator=(const WindowTestScreen&) = delete;
    RecordingBackend& keys() { return backend_; }

    DebuggerModel model;

private:
    RecordingBackend backend_;
};

inline Cell copy_cell(const ScreenCopy& s, int row, int col) { return s[row * kScreenCols + col]; }
inline uint8_t copy_attr(const ScreenCopy& s, int row, int col) { return cell_attr(copy_cell(s, row, col)); }
inline std::string copy_text(const ScreenCopy& s, int row, int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c) out += cp866::encode_utf8(cp866::glyph(cell_char(copy_cell(s, row, c))));
    return out;
}
// The attributes of one row's columns first ... last, as a string of
// two-digit hexadecimal numbers separated by blanks.
inline std::string attrs_of(int row, int first, int last) {
    static const char d[] = "0123456789ABCDEF";
    std::string out;
    for (int c = first; c <= last; ++c) {
        uint8_t a = screen_attr(row, c);
        if (!out.empty()) out += ' ';
        out += d[a >> 4];
        out += d[a & 15];
    }
    return out;
}
