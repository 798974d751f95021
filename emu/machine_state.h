// The simulated КР580ВМ80А as the debugger holds it: registers, flags, port
// latches, the cycle counter and the debugger settings kept beside them.
#pragma once

#include <cstdint>

// Flag byte F:
//
//   7   6   5   4   3   2   1   0
// +---+---+---+---+---+---+---+---+
// | S | Z | 0 | AC| 0 | P | 1 | C |
// +---+---+---+---+---+---+---+---+
namespace flag {
constexpr uint8_t S = 0x80, Z = 0x40, AC = 0x10, P = 0x04, C = 0x01;
// F after every instruction: (F & keep) | set.
constexpr uint8_t keep = 0xD5, set = 0x02;
}  // namespace flag

constexpr int kBreakpointSlots = 100;

struct MachineState {
    uint8_t A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0;
    uint8_t F = 0x02;
    uint16_t PC = 0, SP = 0;
    uint8_t port_80 = 0, port_81 = 0, port_83 = 0;
    uint32_t cycle_count = 0;
    // Trace options, in the order the dialog shows and the saved state stores them.
    uint16_t show_ports = 1;
    uint16_t show_memory = 1;
    uint16_t show_registers = 1;
    uint16_t show_current_instruction = 1;
    uint16_t trace_delay = 18;
    uint8_t last_opcode = 0;
    uint16_t breakpoint_count = 0;
    uint16_t breakpoints[kBreakpointSlots] = {};
    uint16_t follow_margin = 4;
};

// The one machine of the debugger.
extern MachineState machine;

// Every field to its initial value.
void machine_reset(MachineState& s);

bool breakpoint_at(const MachineState& s, uint16_t address);
// Removes a held address, or adds a new one while fewer than 99 are held.
void toggle_breakpoint(MachineState& s, uint16_t address);

inline uint16_t pair(uint8_t hi, uint8_t lo) { return static_cast<uint16_t>(hi << 8 | lo); }
