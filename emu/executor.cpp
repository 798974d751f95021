#include "emu/executor.h"

#include "emu/instruction_set.h"

__attribute__((flatten)) void execute_instruction(MachineState& s, EmulatedMemory& m) { i8080::step(s, m); }
