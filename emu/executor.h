// One instruction of the simulated КР580ВМ80А on the debugger's machine.
#pragma once

#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// Executes the instruction at s.PC in the processor model and adds its
// states to s.cycle_count. Callers detect a halted or stuck program by PC
// not changing.
void execute_instruction(MachineState& s, EmulatedMemory& m, CpuModel model);
