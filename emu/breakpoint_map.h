// The breakpoint list as a 64 Ki-bit map: one bit per address, so a run can
// test PC against every breakpoint in constant time. Built from the list in
// MachineState, which stays the one place breakpoints are kept.
#pragma once

#include <cstdint>

#include "emu/machine_state.h"

struct BreakpointMap {
    uint64_t bits[65536 / 64];
};

// Clears the map, then sets the bit of every valid entry of s.breakpoints.
void breakpoint_map_build(BreakpointMap& map, const MachineState& s);

inline bool breakpoint_map_test(const BreakpointMap& map, uint16_t address) {
    return (map.bits[address >> 6] >> (address & 63)) & 1;
}
