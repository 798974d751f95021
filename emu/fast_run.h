// The core of the debugger's full-speed run: executes instructions from PC
// until, after an instruction, PC did not change (HLT, an unassigned opcode,
// a jump to itself), PC is on a breakpoint of s's list, or key_waiting says
// a key waits (the key is not read). The first instruction always executes,
// even on a breakpoint. The registers, PC, SP, F, ports, cycle_count and
// last_opcode are held in local variables while it runs and written back to
// s when it stops; memory changes as the program goes.
//
// model is the processor the run follows (the kit's by default).
//
// key_waiting is the real keyboard test; the run asks it about every 2 ms of
// host time (and after the first instruction), not after every instruction.
//
//   fast_run(machine, memory, [] { return kbd_peek() != 0; });
#pragma once

#include <cstdint>

#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// A borrowed callable giving true when a key waits; it must outlive the run.
class KeyTest {
public:
    template <class F>
    KeyTest(const F& f)  // NOLINT: converts from any callable
        : object_(&f), call_([](const void* o) { return static_cast<bool>((*static_cast<const F*>(o))()); }) {}
    bool operator()() const { return call_(object_); }

private:
    const void* object_;
    bool (*call_)(const void*);
};

enum class RunStop : uint8_t { stayed, breakpoint, key };

struct RunResult {
    uint64_t instructions;  // executed, at least 1
    RunStop reason;
};

RunResult fast_run(MachineState& s, EmulatedMemory& m, KeyTest key_waiting, CpuModel model = CpuModel::kit);
