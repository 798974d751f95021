// The benchmark loop: MVI C,outer; MVI B,middle; LXI D,0; DCX D; MOV A,D;
// ORA E; JNZ; DCR B; JNZ; DCR C; JNZ; HLT at 0000h, with its exact
// instruction and state counts.
#pragma once

#include <cstdint>
#include <vector>

struct LoopProgram {
    std::vector<uint8_t> code;
    uint64_t instructions;  // executed up to and including HLT
    uint64_t states;
    uint16_t hlt_address;
};

inline LoopProgram loop_program(uint8_t outer, uint8_t middle) {
    // clang-format off
    LoopProgram p{{
        0x0E, outer,             // 0000 MVI C,outer
        0x06, middle,            // 0002 l3: MVI B,middle
        0x11, 0x00, 0x00,        // 0004 l2: LXI D,0
        0x1B,                    // 0007 l1: DCX D
        0x7A,                    // 0008 MOV A,D
        0xB3,                    // 0009 ORA E
        0xC2, 0x07, 0x00,        // 000A JNZ l1
        0x05,                    // 000D DCR B
        0xC2, 0x04, 0x00,        // 000E JNZ l2
        0x0D,                    // 0011 DCR C
        0xC2, 0x02, 0x00,        // 0012 JNZ l3
        0x76,                    // 0015 HLT
    }, 0, 0, 0x0015};
    // clang-format on
    const uint64_t c = outer, b = middle;
    // Per inner pass 65 536 x (DCX, MOV, ORA, JNZ) = 4 x 65 536 instructions,
    // 24 x 65 536 states; around it LXI, DCR, JNZ per middle pass and MVI,
    // DCR, JNZ per outer pass.
    p.instructions = 2 + c * (3 + b * (3 + 65536ull * 4));
    p.states = 14 + c * (22 + b * (25 + 65536ull * 24));
    return p;
}
