/*
 * Copies the whole machine out to a snapshot and back, going through read_byte and write_byte for
 * all 64 KiB.
 */
#include "dbg/machine/program_start.h"

void program_start_capture(ProgramStart& start, const MachineState& s, const EmulatedMemory& m) {
    start.state = s;
    start.memory.resize(0x10000);
    // The counter is 32 bits wide because a 16-bit one would never reach 10000h.
    for (uint32_t a = 0; a < 0x10000; ++a) start.memory[a] = read_byte(m, static_cast<uint16_t>(a));
}

void program_start_restore(const ProgramStart& start, MachineState& s, EmulatedMemory& m) {
    if (!program_start_captured(start)) {
        machine_reset(s);
        for (uint32_t a = 0; a < 0x10000; ++a) write_byte(m, static_cast<uint16_t>(a), 0);
        return;
    }
    s = start.state;
    for (uint32_t a = 0; a < 0x10000; ++a) write_byte(m, static_cast<uint16_t>(a), start.memory[a]);
}
