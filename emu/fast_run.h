// The full-speed engine: executes instructions from PC without a call per
// instruction until, after an instruction (tested in this order),
//   stayed   PC did not change (HLT, an unassigned opcode of the kit's
//            model, a jump, call or return to itself),
//   marked   PC is on an address marked in marks,
//   counted  `count` instructions have run.
// The first instruction always runs, even on a marked address. The
// registers, PC, SP, F, ports, cycle_count and last_opcode are held in
// machine registers while it runs and written back to s when it ends;
// memory changes as the program goes (in the browser build, where a long
// run works on a flat copy, when the run ends). It asks nothing of the
// keyboard: the caller runs it in slices of `count` and looks for a key
// between them.
//
//   FastRun r = fast_run(state, memory, marks, 100000, CpuModel::kit);
#pragma once

#include <cstdint>

#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"
#include "emu/run_marks.h"

enum class RunEnd : uint8_t { stayed, marked, counted };

struct FastRun {
    uint32_t instructions;  // executed, 1 to count
    RunEnd end;
};

// count is at least 1.
// marks also lend the browser build's loop its working room.
FastRun fast_run(MachineState& s, EmulatedMemory& m, RunMarks& marks, uint32_t count, CpuModel model);
