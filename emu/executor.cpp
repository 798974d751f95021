/*
 * Turns a processor model known only at run time into one of two compiled instances of the step
 * template.
 */
#include "emu/executor.h"

#include "emu/instruction_set.h"

namespace {

// flatten asks for every call within the step to be inlined here, giving each model its own body.
__attribute__((flatten)) void execute_kit(MachineState& s, EmulatedMemory& m) { i8080::step<CpuModel::kit>(s, m); }
__attribute__((flatten)) void execute_exact(MachineState& s, EmulatedMemory& m) { i8080::step<CpuModel::exact>(s, m); }

}  // namespace

void execute_instruction(MachineState& s, EmulatedMemory& m, CpuModel model) {
    if (model == CpuModel::exact) execute_exact(s, m);
    else execute_kit(s, m);
}
