/*
 * Empties a breakpoint map by zeroing its whole bit array at once.
 */
#include "emu/breakpoint_map.h"

#include <cstring>

void breakpoint_map_clear(BreakpointMap& map) { std::memset(map.bits, 0, sizeof map.bits); }
