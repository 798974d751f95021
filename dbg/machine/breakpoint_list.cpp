#include "dbg/machine/breakpoint_list.h"

bool breakpoint_list_has(const BreakpointList& list, uint16_t address) {
    for (int i = 0; i < list.count; ++i)
        if (list.addresses[i] == address) return true;
    return false;
}

bool breakpoint_list_toggle(BreakpointList& list, uint16_t address) {
    for (int i = 0; i < list.count; ++i) {
        if (list.addresses[i] != address) continue;
        for (int j = i + 1; j < list.count; ++j) list.addresses[j - 1] = list.addresses[j];
        --list.count;
        return false;
    }
    // A held address is always removable; a new one only while fewer than 99 are held.
    if (list.count >= kBreakpointsHeld) return false;
    list.addresses[list.count++] = address;
    return true;
}
