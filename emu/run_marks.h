// The addresses where a full-speed run hands back to its caller: one byte
// per address, nonzero when marked, so that the run tests PC with one load
// and one compare. The caller decides what its marks mean (a breakpoint,
// the line run to, a return address, a service entry) and may keep kinds
// in the bits of the byte. Marks are set only through run_marks_add, which
// also keeps `any`: a run with no address marked skips the test.
#pragma once

#include <cstdint>

#include "emu/breakpoint_map.h"

struct RunMarks {
#ifdef __EMSCRIPTEN__
    // The browser build's full-speed loop runs a long slice on these copies
    // of the memory (for fetching opcodes, and as it is), just below the
    // marks, so that one base reaches all three.
    uint8_t working_opcodes[65536];
    uint8_t working_memory[65536];
#endif
    uint8_t at[65536];
    bool any;  // some address may be marked (bits taken off again leave it set)
};

// No address marked.
void run_marks_clear(RunMarks& marks);
// Every address set in the map gets the bits (added to those it has).
void run_marks_add(RunMarks& marks, const BreakpointMap& map, uint8_t bits);

inline void run_marks_add(RunMarks& marks, uint16_t address, uint8_t bits) {
    marks.at[address] |= bits;
    marks.any = marks.any || bits != 0;
}
