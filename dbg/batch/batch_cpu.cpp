/*
 * Passes each call straight to the emulator; for fast_run the model moves to the end, after
 * key_waiting.
 */
#include "dbg/batch/batch_cpu.h"

#include "emu/executor.h"

void batch_step(MachineState& s, EmulatedMemory& m, CpuModel model) { execute_instruction(s, m, model); }

RunResult batch_fast_run(MachineState& s, EmulatedMemory& m, const BreakpointMap& stops, CpuModel model,
                         KeyTest key_waiting) {
    return fast_run(s, m, stops, key_waiting, model);
}
