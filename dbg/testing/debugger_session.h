// Test support: the whole debugger on the headless backend, driven by
// scripted keys, and debug files written into a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "dbg/app/debugger.h"
#include "dbg/testing/debug_file_fixture.h"
#include "dbg/windows/code_window.h"
#include "dbg/windows/memory_window.h"
#include "tui/headless_backend.h"
#include "tui/screen.h"

// The debugger started on the headless backend; keys are run one pass of
// the key loop at a time, and the exit sequence runs at the end.
class DebuggerSession {
public:
    // backend, when given, takes the place of the session's own headless one.
    explicit DebuggerSession(std::vector<std::string> args = {}, HeadlessBackend* backend = nullptr) {
        if (backend) {
            scr_close();
            scr_set_backend(backend);
            scr_open();
            backend_ = backend;
        }
        args.insert(args.begin(), "mrdb");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        started_ = debugger_start(d, static_cast<int>(args.size()), argv.data());
        startup_output_ = testing::internal::GetCapturedStdout();
    }
    ~DebuggerSession() {
        if (!started_) return;
        testing::internal::CaptureStdout();
        debugger_exit(d);
        testing::internal::GetCapturedStdout();
    }
    DebuggerSession(const DebuggerSession&) = delete;
    DebuggerSession& operator=(const DebuggerSession&) = delete;

    bool started() const { return started_; }
    const std::string& startup_output() const { return startup_output_; }
    HeadlessBackend& keys() { return backend_ ? *backend_ : screen_.keys(); }

    // Runs the key loop while scripted keys remain (in the script, or read
    // ahead by a key test); false once it ended.
    bool press(std::initializer_list<KeyCode> ks) {
        keys().push(ks);
        while (keys().pending() > 0 || kbd_peek() != 0)
            if (!debugger_loop_once(d)) return false;
        return true;
    }

    EmulatedMemory& memory() { return d.model.memory; }
    void poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) write_byte(memory(), address++, b);
    }
    // Puts code at address, makes it PC and anchors the code window there,
    // as after a load.
    void place(uint16_t address, std::initializer_list<uint8_t> bytes) {
        poke(address, bytes);
        d.model.state.PC = address;
        d.model.code.top_line = address;
        d.model.code.start_point = address;
        debugger_draw_code(d, address);
    }

    Debugger d;

private:
    HeadlessScreen screen_;
    HeadlessBackend* backend_ = nullptr;
    bool started_ = false;
    std::string startup_output_;
};

// The text of every row of a recorded screen.
inline std::vector<std::string> shot_rows(const ScreenShot& shot) {
    std::vector<std::string> rows;
    for (int r = 0; r < kScreenRows; ++r) rows.push_back(shot_text(shot, r));
    return rows;
}

// The code window's line j (0-9) as text, and its attribute.
inline std::string code_line(int j) { return screen_text(3 + j, 6, 30); }
inline uint8_t code_line_attr(int j) { return screen_attr(3 + j, 6); }
inline std::string cycle_counter_text() { return screen_text(13, 20, 29); }
