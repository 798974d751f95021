#include "emu/breakpoint_map.h"

#include <cstring>

void breakpoint_map_build(BreakpointMap& map, const MachineState& s) {
    std::memset(map.bits, 0, sizeof map.bits);
    const int n = s.breakpoint_count < kBreakpointSlots ? s.breakpoint_count : kBreakpointSlots;
    for (int i = 0; i < n; ++i) {
        const uint16_t a = s.breakpoints[i];
        map.bits[a >> 6] |= uint64_t{1} << (a & 63);
    }
}
