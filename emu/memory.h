// The 64 KiB memory of the simulated machine, in two separately obtained
// 32 KiB blocks, reached only through read_byte and write_byte.
#pragma once

#include <cstdint>

constexpr uint32_t kBlockSize = 0x8000;

struct EmulatedMemory {
    uint8_t* low_block = nullptr;   // 0000h-7FFFh
    uint8_t* high_block = nullptr;  // 8000h-FFFFh
    bool unavailable = true;
};

// Obtains both blocks filled with 0; sets unavailable when either is missing.
void memory_create(EmulatedMemory& m);
// Gives the blocks back.
void memory_destroy(EmulatedMemory& m);

inline uint8_t read_byte(const EmulatedMemory& m, uint16_t address) {
    if (m.unavailable) return 0xFF;
    return address & 0x8000 ? m.high_block[address & 0x7FFF] : m.low_block[address];
}

inline void write_byte(EmulatedMemory& m, uint16_t address, unsigned value) {
    if (m.unavailable) return;
    (address & 0x8000 ? m.high_block[address & 0x7FFF] : m.low_block[address]) = static_cast<uint8_t>(value);
}
