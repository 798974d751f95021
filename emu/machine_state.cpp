#include "emu/machine_state.h"

MachineState machine;

void machine_reset(MachineState& s) { s = MachineState{}; }

bool breakpoint_at(const MachineState& s, uint16_t address) {
    for (int i = 0; i < s.breakpoint_count; ++i)
        if (s.breakpoints[i] == address) return true;
    return false;
}

void toggle_breakpoint(MachineState& s, uint16_t address) {
    for (int i = 0; i < s.breakpoint_count; ++i) {
        if (s.breakpoints[i] != address) continue;
        for (int j = i + 1; j < s.breakpoint_count; ++j) s.breakpoints[j - 1] = s.breakpoints[j];
        --s.breakpoint_count;
        return;
    }
    // A held address is always removable; a new one only while fewer than 99 are held.
    if (s.breakpoint_count + 1 >= kBreakpointSlots) return;
    s.breakpoints[s.breakpoint_count++] = address;
}
