// Facts about single instructions that the debugger asks, taken from the
// executor's own instruction set so that they cannot drift from it: which
// opcodes are assigned, which are calls, whether a condition holds, how
// long an instruction is as a model executes it, and which bytes it writes.
#pragma once

#include <cstdint>

#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// False for the twelve opcodes the 8080 leaves unassigned (08h 10h 18h 20h
// 28h 30h 38h CBh D9h DDh EDh FDh). The kit's model leaves PC on them; the
// exact model executes them as NOP, JMP, RET or CALL.
bool opcode_assigned(uint8_t opcode);

// The opcode that opcode acts as in the model: itself, except the exact
// model's aliases of the unassigned ones.
uint8_t opcode_executed_as(uint8_t opcode, CpuModel model);

// Bytes the instruction takes as the model executes it (1-3): DDh is one
// byte to the kit's model and a three-byte CALL to the exact one.
int executed_length(uint8_t opcode, CpuModel model);

// Whether condition k (0-7: NZ Z NC C PO PE P M) holds for flag byte f.
bool condition_holds(unsigned k, uint8_t f);

// An instruction that enters a subroutine which comes back to the
// instruction after it: CALL and Ccc in both models; in the exact model
// also RST (it pushes its return address) and DDh, EDh, FDh (CALL).
bool is_call(uint8_t opcode, CpuModel model);

// A call that is taken with flag byte f: is_call, and for Ccc its condition holds.
bool call_taken(uint8_t opcode, uint8_t f, CpuModel model);

struct WriteTargets {
    uint8_t count;  // 0, 1 or 2
    uint16_t address[2];
};

// The memory addresses the instruction at s.PC writes when executed now in
// the model (its condition decided by s.F), in the order it writes them.
// Nothing is changed: the instruction runs on a copy that only records.
WriteTargets instruction_writes(const MachineState& s, const EmulatedMemory& m, CpuModel model);
