/*
 * Carries out a console function directly on the machine state, in place of running the code at
 * 0005h. cpm_console_call picks the function by C, moves characters between registers or memory
 * and the two console interfaces, then does the work of a RET itself. The warm boot leaves before
 * that last step, so the stack and PC stay as they were.
 */
#include "dbg/machine/cpm_console.h"

#include <vector>

namespace {

constexpr uint8_t kReturn = 0x0D;

// Function 10: the line into the buffer at DE.
void read_line(const MachineState& s, EmulatedMemory& m, ConsoleOutput& out, ConsoleInput& in) {
    const uint16_t buffer = pair(s.D, s.E);
    const uint8_t size = read_byte(m, buffer);
    uint8_t count = 0;
    std::vector<uint8_t> echo;
    while (count < size) {
        const int c = in.read();
        // A 0Dh met here is consumed, but a full buffer ends the loop before reading it: with size
        // 2 and the input "ab" 0Dh, the next call finds the 0Dh first and gives an empty line.
        if (c == ConsoleInput::kEnd || c == kReturn) break;
        write_byte(m, static_cast<uint16_t>(buffer + 2 + count), static_cast<uint8_t>(c));
        echo.push_back(static_cast<uint8_t>(c));
        ++count;
    }
    write_byte(m, static_cast<uint16_t>(buffer + 1), count);
    echo.push_back('\r');
    echo.push_back('\n');
    out.write(echo.data(), echo.size());
}

}  // namespace

void cpm_console_install(EmulatedMemory& m) {
    write_byte(m, kCpmEntry, 0xC3);
    write_byte(m, kCpmEntry + 1, kCpmMemoryTop & 0xFF);
    write_byte(m, kCpmEntry + 2, kCpmMemoryTop >> 8);
}

uint16_t cpm_exit_word(CpuModel model) { return model == CpuModel::kit ? 0xFFFD : 0x0000; }

CpmCall cpm_console_call(MachineState& s, EmulatedMemory& m, CpuModel model, ConsoleOutput& out, ConsoleInput& in) {
    CpmCall result = CpmCall::returned;
    switch (s.C) {
    case 0: return CpmCall::warm_boot;
    case 1: {
        const int c = in.read();
        s.A = c == ConsoleInput::kEnd ? kCpmEndOfInput : static_cast<uint8_t>(c);
        // The 1Ah that stands for the end of the input is not echoed.
        if (c != ConsoleInput::kEnd) out.put(s.A);
        break;
    }
    case 2: out.put(s.E); break;
    case 6:
        if (s.E == 0xFF) {
            // Asks ready first because read may wait for a key, and this function must not.
            const int c = in.ready() ? in.read() : ConsoleInput::kEnd;
            s.A = c == ConsoleInput::kEnd ? 0 : static_cast<uint8_t>(c);
        } else if (s.E == 0xFE) {
            s.A = in.ready() ? 0xFF : 0x00;
        } else {
            out.put(s.E);
        }
        break;
    case 9: {
        // Up to the '$', at most once round the memory.
        std::vector<uint8_t> text;
        uint16_t a = pair(s.D, s.E);
        // n is wider than the address so that it can reach 10000h and end the loop when memory
        // holds no '$'.
        for (uint32_t n = 0; n < 0x10000; ++n, ++a) {
            const uint8_t b = read_byte(m, a);
            if (b == '$') break;
            text.push_back(b);
        }
        out.write(text.data(), text.size());
        break;
    }
    case 10: read_line(s, m, out, in); break;
    case 11: s.A = in.ready() ? 0xFF : 0x00; break;
    default:
        s.A = 0;
        result = CpmCall::unserved;
        break;
    }
    // The stack wraps: with SP = FFFFh the high byte comes from 0000h.
    const uint16_t lo = read_byte(m, s.SP), hi = read_byte(m, static_cast<uint16_t>(s.SP + 1));
    s.SP = static_cast<uint16_t>(s.SP + 2);
    const uint16_t popped = static_cast<uint16_t>(hi << 8 | lo);
    s.PC = model == CpuModel::kit ? static_cast<uint16_t>(popped + 3) : popped;
    s.cycle_count += kCpmReturnStates;
    s.last_opcode = 0xC9;
    s.F = static_cast<uint8_t>((s.F & flag::keep) | flag::set);
    return result;
}
