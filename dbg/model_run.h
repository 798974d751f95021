// Running the model's program: one step, an animated trace and a full-speed
// run. A trace or run stops after an instruction when PC did not change,
// when PC is on a breakpoint, or when the key test says a key waits (the key
// is not read); the instruction at the starting PC always runs, even on a
// breakpoint. Key tests go through the one key-poll throttle, so a key test
// that asks the terminal costs little however fast the program runs.
//
//   RunReport r = model_run(model, [] { return kbd_peek() != 0; });
//   if (r.reason == StopReason::breakpoint) ...
#pragma once

#include <cstdint>

#include "dbg/code_view.h"
#include "dbg/debugger_model.h"
#include "emu/fast_run.h"

enum class StopReason : uint8_t {
    stepped,     // the single step asked for was made
    stayed,      // PC did not change: HLT, an unassigned opcode, a jump to itself
    breakpoint,  // PC is on a breakpoint
    key,         // a key waits
};

struct RunReport {
    uint64_t instructions;  // executed, at least 1
    StopReason reason;
};

// A borrowed callable run after each traced instruction (the caller's redraw
// and pause); it must outlive the trace.
class AfterInstruction {
public:
    template <class F>
    AfterInstruction(const F& f)  // NOLINT: converts from any callable
        : object_(&f), call_([](const void* o) { (*static_cast<const F*>(o))(); }) {}
    void operator()() const { call_(object_); }

private:
    const void* object_;
    void (*call_)(const void*);
};

// All three follow model.cpu, the kit's or the real processor model.

// One instruction whatever the breakpoints; the listing follows PC.
RunReport model_step(DebuggerModel& model, WalkNotice* notice = nullptr);

// Instructions one at a time until a stop. After each: the key test, then,
// when the trace options show the current instruction, the listing follows
// PC, then `after` runs (it sees the state after the instruction). At the
// end, a listing that did not follow starts from PC.
RunReport model_trace(DebuggerModel& model, KeyTest key_waiting, AfterInstruction after,
                      WalkNotice* notice = nullptr);

// The full-speed run to a stop; the listing then starts from PC.
RunReport model_run(DebuggerModel& model, KeyTest key_waiting);
