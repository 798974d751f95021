// One instruction of the simulated КР580ВМ80А on the debugger's machine.
#pragma once

#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// Executes the instruction at s.PC and adds its states to s.cycle_count.
// Callers detect a halted or stuck program by PC not changing.
// The two-argument form is the kit's model.
void execute_instruction(MachineState& s, EmulatedMemory& m);
void execute_instruction(MachineState& s, EmulatedMemory& m, CpuModel model);
