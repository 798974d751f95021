// The full-speed engine's stop rules taken one executor step at a time: the
// reference that the engine's tests and fuzzer hold it against. Runs from s
// on m until PC stays, PC reaches a marked address or `count` instructions
// have run (at least one runs).
#pragma once

#include "emu/executor.h"
#include "emu/fast_run.h"
#include "emu/run_marks.h"

inline FastRun stepped_run(MachineState& s, EmulatedMemory& m, const RunMarks& marks, uint32_t count, CpuModel model) {
    uint32_t n = 0;
    for (;;) {
        const uint16_t old = s.PC;
        execute_instruction(s, m, model);
        ++n;
        const RunEnd end = s.PC == old ? RunEnd::stayed : marks.at[s.PC] ? RunEnd::marked : RunEnd::counted;
        if (end != RunEnd::counted || n == count) return {n, end};
    }
}
