// Test screen for the debugger's windows: the headless backend, with a copy of
// the screen kept each time a key is awaited and each time the screen is
// shown, so that tests can look at what a modal editor drew before a key.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "dbg/machine/debugger_model.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/screen_layout.h"
#include "tui/headless_backend.h"

using ScreenCopy = ScreenShot;

// Where the windows stand on the kit's 80 × 25 screen.
inline const ScreenLayout kKitLayout = screen_layout(kScreenRows, kScreenCols);
inline MemoryShape kit_memory_shape() {
    return {kKitLayout.memory, kKitLayout.memory_bytes_per_row, kKitLayout.memory_characters};
}

// Opens the screen on a headless backend that records the screen before each
// key and at each present, with a fresh model for the windows.
class WindowTestScreen {
public:
    WindowTestScreen() {
        backend_.record_before_key = true;
        backend_.record_presents = true;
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
    HeadlessBackend& keys() { return backend_; }
    // Keys ks and then Esc given to a window's editor; how many it left unread.
    template <class Editor>
    size_t edit(std::initializer_list<KeyCode> ks, Editor editor) {
        backend_.push(ks);
        backend_.push(key::Esc);
        editor();
        return backend_.pending();
    }

    DebuggerModel model;

private:
    HeadlessBackend backend_;
};

// The window tests' names for the recorded-screen readers.
inline Cell copy_cell(const ScreenCopy& s, int row, int col) { return shot_cell(s, row, col); }
inline uint8_t copy_attr(const ScreenCopy& s, int row, int col) { return shot_attr(s, row, col); }
inline std::string copy_text(const ScreenCopy& s, int row, int first, int last) {
    return shot_text(s, row, first, last);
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
