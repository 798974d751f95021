// One instruction of the simulated КР580ВМ80А on the debugger's machine.
#pragma once

#include "emu/cpu_model.h"
#include "emu/instruction_set.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// Executes the instruction at s.PC in the processor model and adds its
// states to s.cycle_count. Callers detect a halted or stuck program by PC
// not changing.
void execute_instruction(MachineState& s, EmulatedMemory& m, CpuModel model);

// The same step compiled into the caller, for loops of single steps (the
// trace): with the model chosen once for the loop, a loop that calls
// nothing between its steps keeps PC and the registers in machine
// registers instead of reading them back from s after every instruction.
//
//   do { old = s.PC; execute_instruction<CpuModel::kit>(s, m); } while (s.PC != old);
template <CpuModel M>
KIT_INLINE inline void execute_instruction(MachineState& s, EmulatedMemory& m) {
    i8080::step<M>(s, m);
}
