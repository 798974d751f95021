// Breakpoints as a 64 Ki-bit map: one bit per address, so a run can test PC
// against every breakpoint in constant time. Whoever keeps the breakpoint
// list keeps the map in step with it.
#pragma once

#include <cstdint>

struct BreakpointMap {
    uint64_t bits[65536 / 64];
};

// No address set.
void breakpoint_map_clear(BreakpointMap& map);

inline void breakpoint_map_set(BreakpointMap& map, uint16_t address, bool on) {
    const uint64_t bit = uint64_t{1} << (address & 63);
    map.bits[address >> 6] = on ? map.bits[address >> 6] | bit : map.bits[address >> 6] & ~bit;
}

inline bool breakpoint_map_test(const BreakpointMap& map, uint16_t address) {
    return (map.bits[address >> 6] >> (address & 63)) & 1;
}
