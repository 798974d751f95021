#include "emu/run_marks.h"

#include <cstring>

void run_marks_clear(RunMarks& marks) { std::memset(marks.at, 0, sizeof marks.at); }

void run_marks_add(RunMarks& marks, const BreakpointMap& map, uint8_t bits) {
    for (unsigned w = 0; w < 65536 / 64; ++w) {
        for (uint64_t word = map.bits[w]; word != 0; word &= word - 1)
            marks.at[w * 64 + static_cast<unsigned>(__builtin_ctzll(word))] |= bits;
    }
}
