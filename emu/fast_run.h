// The core of the debugger's full-speed run: executes instructions from PC
// until, after an instruction, PC did not change (HLT, an unassigned opcode,
// a jump to itself), PC is on a breakpoint, or key_waiting() says a key waits
// (the key is not read). The first instruction always executes, even on a
// breakpoint. The registers, PC, SP, F, ports, cycle_count and last_opcode
// are held in local variables while it runs and written back to s when it
// stops; memory is changed as the program goes.
//
// key_waiting is called after every instruction and must be cheap: wrap the
// real keyboard test in ThrottledPoll (emu/throttled_poll.h). It is taken by
// value (copied).
//
//   fast_run(machine, memory, ThrottledPoll([] { return kbd_peek() != 0; }));
#pragma once

#include <cstdint>

#include "emu/breakpoint_map.h"
#include "emu/instruction_set.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

enum class RunStop : uint8_t { stayed, breakpoint, key };

struct RunResult {
    uint64_t instructions;  // executed, at least 1
    RunStop reason;
};

template <class KeyWaiting>
RunResult fast_run(MachineState& s, EmulatedMemory& m, KeyWaiting key_waiting) {
    BreakpointMap breakpoints;
    breakpoint_map_build(breakpoints, s);
    // Local copies: nothing the emulated program writes can alias them, so
    // the compiler keeps them in registers.
    HotState h = hot_state_load(s);
    EmulatedMemory mem{m.low_block, m.high_block, m.unavailable};
    uint64_t n = 0;
    RunStop reason;
    for (;;) {
        const uint16_t old = h.PC;
        i8080::step(h, mem);
        ++n;
        if (h.PC == old) [[unlikely]] { reason = RunStop::stayed; break; }
        if (breakpoint_map_test(breakpoints, h.PC)) [[unlikely]] { reason = RunStop::breakpoint; break; }
        if (key_waiting()) [[unlikely]] { reason = RunStop::key; break; }
    }
    hot_state_store(s, h);
    return {n, reason};
}
