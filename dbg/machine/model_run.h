// Running the model's program: one step, an animated trace, a full-speed
// run, and the runs with a temporary stop of their own (step over, run to an
// address, until return, real time); the back trace undoes them. A trace or run stops after an instruction when PC did
// not change, when PC is on a breakpoint, or when the key test says a key waits (the key is not read); the instruction
// at the starting PC always runs, even on a breakpoint. Key tests go through the one key-poll throttle, so a key test
// that asks the terminal costs little however fast the program runs.
//
//   RunReport r = model_run(model, [] { return kbd_peek() != 0; });
//   if (r.reason == StopReason::breakpoint) ...
#pragma once

#include <chrono>
#include <cstdint>

#include "dbg/machine/code_view.h"
#include "dbg/machine/debugger_model.h"
#include "dbg/machine/run_core.h"

struct RunReport {
    uint64_t instructions;  // executed, at least 1
    StopReason reason;
};

// A borrowed callable run after each traced instruction (the caller's redraw
// and pause); it must outlive the trace.
using AfterInstruction = Borrowed<void()>;

// Every move runs the one run core (dbg/machine/run_core.h) in model.cpu,
// the processor the user chose, with the breakpoints and its own stop.

// One instruction whatever the breakpoints; the listing follows PC.
RunReport model_step(DebuggerModel& model, WalkNotice* notice = nullptr);

// Instructions one at a time until a stop. After each: the key test, then,
// when the trace options show the current instruction, the listing follows
// PC, then `after` runs (it sees the state after the instruction). At the
// end, a listing that did not follow starts from PC.
RunReport model_trace(DebuggerModel& model, KeyTest key_waiting, AfterInstruction after, WalkNotice* notice = nullptr);

// The full-speed run to a stop; the listing then starts from PC.
RunReport model_run(DebuggerModel& model, KeyTest key_waiting);

// Every step, traced instruction and run above is recorded in model.history
// (a run as one entry). Temporary stops leave the breakpoint list as it was.

// On a taken call (call_taken in model.cpu: in the exact model RST and the
// CALL aliases too): a full-speed run until PC is the instruction after the
// call with SP back where it stood (so a recursive call's deeper returns go
// on), or another stop; the listing then follows PC. On anything else,
// model_step.
RunReport model_step_over(DebuggerModel& model, KeyTest key_waiting, WalkNotice* notice = nullptr);

// A full-speed run until PC is address (line_reached), or another stop; the
// listing then starts from PC.
RunReport model_run_to(DebuggerModel& model, uint16_t address, KeyTest key_waiting);

// Instructions until SP has risen above where it stood (the current
// subroutine returned), or another stop; the listing then follows PC.
RunReport model_run_until_return(DebuggerModel& model, KeyTest key_waiting, WalkNotice* notice = nullptr);

// Instructions paced by the cycle counter at model.trace.real_time_khz, with
// `frame` run about 20 times a second of host time (the caller's redraw),
// until a key or another stop; the listing then starts from PC.
// How the real-time run waits for a frame's end: the host's own wait, so
// that a front end with an event loop can run it meanwhile.
using WaitUntil = void (*)(std::chrono::steady_clock::time_point);
RunReport model_run_real_time(DebuggerModel& model, KeyTest key_waiting, AfterInstruction frame, WaitUntil wait_until);

// Undoes the newest history entry (a step, a traced instruction or a whole
// run): registers, flags, ports, the cycle counter, the memory written, and
// the console's output and the input read; the listing follows PC. False when there is nothing left to undo.
bool model_step_back(DebuggerModel& model, WalkNotice* notice = nullptr);
