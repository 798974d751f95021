// The machine as the last load left it, kept so that the program can be
// started again without reading its file: registers, flags, SP, PC, ports,
// the cycle counter and the whole memory.
//
//   program_start_capture(start, state, memory);  // right after a load
//   ...                                           // the program runs
//   program_start_restore(start, state, memory);  // as it was loaded
#pragma once

#include <cstdint>
#include <vector>

#include "emu/machine_state.h"
#include "emu/memory.h"

struct ProgramStart {
    MachineState state;
    std::vector<uint8_t> memory;  // 64 KiB once captured; empty before the first load
};

inline bool program_start_captured(const ProgramStart& start) { return !start.memory.empty(); }

void program_start_capture(ProgramStart& start, const MachineState& s, const EmulatedMemory& m);

// Back to the captured machine. With nothing captured, as at start-up: the
// registers as machine_reset leaves them and the memory zero.
void program_start_restore(const ProgramStart& start, MachineState& s, EmulatedMemory& m);
