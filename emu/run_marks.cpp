/*
 * Empties the mark table and merges a whole breakpoint map into it.
 */
#include "emu/run_marks.h"

#include <cstring>

void run_marks_clear(RunMarks& marks) {
    std::memset(marks.at, 0, sizeof marks.at);
    marks.any = false;
}

void run_marks_add(RunMarks& marks, const BreakpointMap& map, uint8_t bits) {
    for (unsigned w = 0; w < 65536 / 64; ++w) {
        // word & (word - 1) drops the lowest set bit: 1100b becomes 1000b.
        for (uint64_t word = map.bits[w]; word != 0; word &= word - 1)
            run_marks_add(marks, static_cast<uint16_t>(w * 64 + static_cast<unsigned>(__builtin_ctzll(word))), bits);
    }
}
