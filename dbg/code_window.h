// The code window (rows 2-13, columns 5-31): ten disassembled lines from the
// debugger's top line, the PC line and breakpoint lines coloured, the cycle
// counter on the bottom edge.
//
// top_line (the address of the first line) is NOT kept here: the debugger's
// main loop owns it and passes it by reference to the operations that move
// it (scrolling, follow_pc, the start-point command), and by value to
// code_window_draw.
#pragma once

#include <cstdint>
#include <optional>

#include "emu/memory.h"
#include "tui/window.h"

struct CodeWindow {
    FramedWindow window;
    uint16_t start_point = 0;    // where the backward walk starts
    uint16_t stop_at_start = 1;  // 1: Up does not scroll above start_point
};

// Fills `existing` or a new record (nullptr when none can be had), opens the
// window with its title and first-line marks; draws no lines.
CodeWindow* code_window_create(CodeWindow* existing = nullptr);
// Closes the window; deletes the record when bit 0 of flags is set.
void code_window_destroy(CodeWindow* w, unsigned flags);

// The counter and the ten lines from address. Changes nothing.
void code_window_draw(const CodeWindow& w, const EmulatedMemory& memory, uint16_t address);

// The address the listing shows before target; opens a wait box while a long
// walk runs.
uint16_t previous_instruction(const CodeWindow& w, const EmulatedMemory& memory, uint16_t target);

// Up and Down keys: move top_line one instruction and draw from it.
void code_window_scroll_up(const CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line);
void code_window_scroll_down(const CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line);

// Keeps PC in view after a step: recomputes top_line and draws from it.
void follow_pc(const CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line);

// The start-point prompt box with `prompt` (UTF-8). Sets value and gives true
// only when a hexadecimal value was accepted.
bool ask_start_address(const char* prompt, uint16_t& value);
// The whole start-point command: the prompt, then, when a value was accepted
// now or at an earlier use (last_accepted, kept by the caller), start_point
// and top_line become it and the window is drawn from it.
void code_window_start_point_command(CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line,
                                     std::optional<uint16_t>& last_accepted);
// The stop (1) and allow (0) commands; nothing is redrawn.
inline void code_window_set_stop_at_start(CodeWindow& w, uint16_t stop) { w.stop_at_start = stop ? 1 : 0; }
