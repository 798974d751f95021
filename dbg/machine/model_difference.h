// Where the kit's processor model and the real КР580ВМ80А part ways on one
// instruction: the instruction is executed in both models, each from its own
// copy of the same state, and the results compared. Reported are the word a
// call or restart pushes, A and the flags S, Z, P, C (ADC, SBB, ACI, SBI,
// DAA), and an unassigned opcode, which the kit stops on. Not reported: where
// a return goes (it mirrors the kit's call), AC, the cycles, last_opcode.
//
//   const ModelDifference d = model_difference(state, memory);  // before the step
#pragma once

#include <cstdint>

#include "dbg/machine/debugger_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

enum class DifferenceKind : uint8_t {
    none,
    pushed,      // the call or restart pushed another word (or, the kit's RST, none)
    result,      // A or one of S, Z, P, C differs
    unassigned,  // the kit stops on the opcode; the chip runs it as another
};

struct ModelDifference {
    DifferenceKind kind = DifferenceKind::none;
    uint8_t opcode = 0;
    // pushed
    uint16_t chip_word = 0, kit_word = 0;
    bool kit_pushed = false;  // false: the kit's RST, a plain jump
    // result: A and F after the instruction in each model
    uint8_t chip_a = 0, kit_a = 0, chip_f = 0, kit_f = 0;
    // unassigned: the opcode the chip runs in its place
    uint8_t chip_opcode = 0;
};

// The instruction at before.PC in both models from copies of before and of
// of the bytes each writes; memory is as it was afterwards.
ModelDifference model_difference(const MachineState& before, EmulatedMemory& memory);

// The same for the instruction that the newest history entry recorded as a
// step (a single step or a traced instruction), from its state before. None
// when the history holds no step, or the model is not the kit's.
ModelDifference last_step_difference(DebuggerModel& model);
