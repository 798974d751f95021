// The simulated КР580ВМ80А: registers, flags, port latches, the cycle
// counter and the last opcode executed.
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

struct MachineState {
    uint8_t A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0;
    uint8_t F = 0x02;
    uint16_t PC = 0, SP = 0;
    uint8_t port_80 = 0, port_81 = 0, port_83 = 0;
    uint32_t cycle_count = 0;
    uint8_t last_opcode = 0;

    bool operator==(const MachineState&) const = default;
};

// Every field to its initial value.
void machine_reset(MachineState& s);

inline uint16_t pair(uint8_t hi, uint8_t lo) { return static_cast<uint16_t>(hi << 8 | lo); }
