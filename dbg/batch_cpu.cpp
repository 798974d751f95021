/*
 * Runs a machine state that the caller passes in, one instruction or one whole run at a time.
 */
#include "dbg/batch_cpu.h"

#include "emu/executor.h"

void batch_step(MachineState& s, EmulatedMemory& m, CpuModel model) { execute_instruction(s, m, model); }

RunResult batch_fast_run(MachineState& s, EmulatedMemory& m, const BreakpointMap& stops, CpuModel model,
                         KeyTest key_waiting) {
    // The run takes its stops from the machine's breakpoint list.
    s.breakpoint_count = 0;
    // The 32-bit counter can pass FFFFh and end the loop; with the slots full, higher addresses
    // are left out.
    for (uint32_t a = 0; a < 0x10000 && s.breakpoint_count < kBreakpointSlots; ++a)
        if (breakpoint_map_test(stops, static_cast<uint16_t>(a))) s.breakpoints[s.breakpoint_count++] = static_cast<uint16_t>(a);
    return fast_run(s, m, key_waiting, model);
}
