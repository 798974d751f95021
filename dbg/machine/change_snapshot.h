// The values the windows showed last, so that what changed since can be
// drawn bright: registers, port latches and flags, and the whole memory.
// Each part is taken on its own, when its window is drawn with a snapshot.
#pragma once

#include <cstdint>
#include <memory>

#include "emu/machine_state.h"
#include "emu/memory.h"

struct ChangeSnapshot {
    MachineState registers;             // A-L, F, PC, SP at the last register snapshot
    MachineState ports;                 // the latches and F at the last ports snapshot
    std::unique_ptr<uint8_t[]> memory;  // 64 KiB; null when it could not be had
};

// Obtains the memory copy, all zero, as fresh memory is.
void snapshot_create(ChangeSnapshot& s);

void snapshot_take_registers(ChangeSnapshot& s, const MachineState& now);
void snapshot_take_ports(ChangeSnapshot& s, const MachineState& now);
void snapshot_take_memory(ChangeSnapshot& s, const EmulatedMemory& now);

// Whether the byte at address differs from the memory snapshot.
inline bool snapshot_memory_changed(const ChangeSnapshot& s, const EmulatedMemory& now, uint16_t address) {
    return s.memory && read_byte(now, address) != s.memory[address];
}
