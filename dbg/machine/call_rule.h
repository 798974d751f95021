// Which instructions step over treats as a call: the ones that enter a
// subroutine which comes back to the instruction after them.
#pragma once

#include <cstdint>

#include "emu/cpu_model.h"

// CALL and Ccc in every model. In the kit's model RST pushes nothing (a plain
// jump); in the exact model it is a one-byte call, and DD, ED and FD call as
// CALL does.
inline bool is_call(uint8_t opcode, CpuModel model) {
    if (opcode == 0xCD || (opcode & 0xC7) == 0xC4) return true;
    if (model != CpuModel::exact) return false;
    return (opcode & 0xC7) == 0xC7 || opcode == 0xDD || opcode == 0xED || opcode == 0xFD;
}

// Whether the call at opcode is taken with flags F: CALL and RST always,
// Ccc when its condition (NZ Z NC C PO PE P M) holds.
inline bool call_taken(uint8_t opcode, uint8_t f) {
    if ((opcode & 0xC7) != 0xC4) return true;
    const unsigned k = (opcode >> 3) & 7;
    const uint8_t bit = k < 2 ? 0x40 : k < 4 ? 0x01 : k < 6 ? 0x04 : 0x80;
    return (k & 1) ? (f & bit) != 0 : (f & bit) == 0;
}
