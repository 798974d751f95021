// The emulator calls of a batch run, in one place: one instruction, and the
// full-speed run to the next stop address of the map.
#pragma once

#include <cstdint>

#include "emu/breakpoint_map.h"
#include "emu/cpu_model.h"
#include "emu/fast_run.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// Executes the instruction at s.PC in the model.
void batch_step(MachineState& s, EmulatedMemory& m, CpuModel model);

// fast_run in the model, stopping on the addresses set in stops.
RunResult batch_fast_run(MachineState& s, EmulatedMemory& m, const BreakpointMap& stops, CpuModel model,
                         KeyTest key_waiting);
