#include "dbg/machine/cpm_console.h"

#include <vector>

void cpm_console_install(EmulatedMemory& m) {
    write_byte(m, kCpmEntry, 0xC3);
    write_byte(m, kCpmEntry + 1, kCpmMemoryTop & 0xFF);
    write_byte(m, kCpmEntry + 2, kCpmMemoryTop >> 8);
}

uint16_t cpm_exit_word(CpuModel model) { return model == CpuModel::kit ? 0xFFFD : 0x0000; }

CpmCall cpm_console_call(MachineState& s, EmulatedMemory& m, CpuModel model, ConsoleOutput& out) {
    switch (s.C) {
    case 0: return CpmCall::warm_boot;
    case 2: out.put(s.E); break;
    case 9: {
        // Up to the '$', at most once round the memory.
        std::vector<uint8_t> text;
        uint16_t a = pair(s.D, s.E);
        for (uint32_t n = 0; n < 0x10000; ++n, ++a) {
            const uint8_t b = read_byte(m, a);
            if (b == '$') break;
            text.push_back(b);
        }
        out.write(text.data(), text.size());
        break;
    }
    default: break;
    }
    const uint16_t lo = read_byte(m, s.SP), hi = read_byte(m, static_cast<uint16_t>(s.SP + 1));
    s.SP = static_cast<uint16_t>(s.SP + 2);
    const uint16_t popped = static_cast<uint16_t>(hi << 8 | lo);
    s.PC = model == CpuModel::kit ? static_cast<uint16_t>(popped + 3) : popped;
    s.cycle_count += kCpmReturnStates;
    s.last_opcode = 0xC9;
    s.F = static_cast<uint8_t>((s.F & flag::keep) | flag::set);
    return CpmCall::returned;
}
