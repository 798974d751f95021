// The КР580ВМ80А instruction set as the code window shows it: text, operand
// kind and length of every opcode, and walks over instruction starts.
// Reads memory only through read_byte; all addresses wrap at 16 bits.
#pragma once

#include <cstdint>

#include "emu/memory.h"

enum class OperandKind : uint8_t { none, byte, word };

struct InstructionInfo {
    const char* text;  // at most 9 characters; an operand is written after it
    OperandKind operand;
    uint8_t length;  // 1, 2 or 3
};

// The text, operand and length of an opcode as the code window lists it.
// The twelve unassigned opcodes (opcode_assigned, emu/instruction_facts.h)
// read "????", length 1, in either model.
const InstructionInfo& instruction_info(uint8_t opcode);

inline int instruction_length(uint8_t opcode) { return instruction_info(opcode).length; }

// The address after the instruction at address.
uint16_t next_instruction(const EmulatedMemory& m, uint16_t address);

// Longest text: "LXI  SP, 1234" (13 characters).
constexpr int kDisassemblyMax = 13;

struct Disassembly {
    char text[kDisassemblyMax + 1];  // NUL-terminated, ASCII
    uint16_t next;                   // address of the next instruction
};

// The full text of the instruction at address, operand in uppercase hex.
Disassembly disassemble(const EmulatedMemory& m, uint16_t address);

// What instruction_distance gives when the walk does not land on `to`:
// larger than any count, so "distance > margin" holds for it.
constexpr int32_t kDistanceUnreached = INT32_MAX;

// Number of next_instruction steps from `from` to `to` (0 when equal,
// memory not read). After max_steps steps (at most 65536) without landing,
// gives kDistanceUnreached.
int32_t instruction_distance(const EmulatedMemory& m, uint16_t from, uint16_t to, int32_t max_steps = 65536);
