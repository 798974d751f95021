/*
 * Takes and returns the two halves of the address space, with unavailable telling the accessors
 * whether both exist.
 */
#include "emu/memory.h"

#include <cstring>
#include <new>

void memory_create(EmulatedMemory& m) {
    m.low_block = new (std::nothrow) uint8_t[kBlockSize];
    m.high_block = new (std::nothrow) uint8_t[kBlockSize];
    // After a partial failure the obtained block stays held until memory_destroy, where delete[]
    // accepts the null one.
    m.unavailable = !m.low_block || !m.high_block;
    if (!m.unavailable) {
        std::memset(m.low_block, 0, kBlockSize);
        std::memset(m.high_block, 0, kBlockSize);
    }
}

void memory_destroy(EmulatedMemory& m) {
    delete[] m.low_block;
    delete[] m.high_block;
    m.low_block = m.high_block = nullptr;
    m.unavailable = true;
}
