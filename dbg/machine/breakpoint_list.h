// The debugger's breakpoint list: up to 99 addresses in the order they were
// set, as the user toggles them.
#pragma once

#include <cstdint>

constexpr int kBreakpointSlots = 100;
constexpr int kBreakpointsHeld = kBreakpointSlots - 1;  // at most 99 at once

struct BreakpointList {
    uint16_t count = 0;
    uint16_t addresses[kBreakpointSlots] = {};
};

bool breakpoint_list_has(const BreakpointList& list, uint16_t address);
// Removes a held address (the later ones move up), or appends a new one while
// fewer than 99 are held. Gives back whether the address is held afterwards.
bool breakpoint_list_toggle(BreakpointList& list, uint16_t address);
