/*
 * Copies the machine's current values into the snapshot part by part; without a memory copy,
 * snapshot_take_memory does nothing and snapshot_memory_changed reports no change.
 */
#include "dbg/machine/change_snapshot.h"

#include <cstring>
#include <new>

void snapshot_create(ChangeSnapshot& s) {
    s.memory.reset(new (std::nothrow) uint8_t[2 * kBlockSize]);
    if (s.memory) std::memset(s.memory.get(), 0, 2 * kBlockSize);
}

void snapshot_take_registers(ChangeSnapshot& s, const MachineState& now) { s.registers = now; }

void snapshot_take_ports(ChangeSnapshot& s, const MachineState& now) { s.ports = now; }

void snapshot_take_memory(ChangeSnapshot& s, const EmulatedMemory& now) {
    if (!s.memory) return;
    if (now.unavailable) {
        std::memset(s.memory.get(), 0xFF, 2 * kBlockSize);  // what reads give without memory
        return;
    }
    // The low block goes first so that an index into the copy is the address itself.
    std::memcpy(s.memory.get(), now.low_block, kBlockSize);
    std::memcpy(s.memory.get() + kBlockSize, now.high_block, kBlockSize);
}
