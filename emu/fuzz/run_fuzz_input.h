// What the bytes of the run fuzzer's input mean, for the fuzzer and for the
// driver that feeds it its corpus and generated inputs:
//   0-11  A F B C D E H L, PC and SP (high byte first)
//   12-   the program, placed at PC (at most kMaxProgram bytes); the last
//         eight bytes also give up to four marked addresses, each pair
//         PC + (pair mod 64)
// Bit 6 of F's byte picks the exact model and bit 7 port 83h's value; C's
// byte the run (run_shape).
#pragma once

#include <cstddef>
#include <cstdint>

#include "emu/cpu_model.h"

namespace run_fuzz_input {

constexpr size_t kHeader = 12;
constexpr size_t kMaxProgram = 4096;
constexpr size_t kFlagsByte = 1, kShapeByte = 3;
constexpr uint8_t kExactModelBit = 0x40;

// At most `count` instructions, with the addresses marked or none at all
// (the engine does not test PC against the marks then).
struct RunShape {
    uint32_t count;
    bool marked;
};

// Short runs keep most inputs quick; a long slice is one as the debugger
// gives when no key is waited for (in the browser build the engine runs
// such a slice on a flat copy of the memory).
constexpr uint32_t kBudget = 2000;
constexpr uint32_t kLongSlice = 1u << 17;

// A shape is chosen where the masked bits of C's byte equal the code. The
// long slices take the whole byte, so that they stay a small share of the
// fuzzer's inputs: one that loops runs its whole slice in both engines.
struct ShapeCode {
    uint8_t mask, code;
    RunShape shape;
};
constexpr ShapeCode kShapeCodes[] = {
    {0x0F, 0x0F, {1, true}},
    {0x0F, 0x0C, {kBudget, false}},
    {0xFF, 0xEE, {kLongSlice, true}},
    {0xFF, 0xED, {kLongSlice, false}},
};
// Any other byte.
constexpr RunShape kUsualShape = {kBudget, true};

inline const ShapeCode* shape_code(uint8_t shape_byte) {
    for (const ShapeCode& c : kShapeCodes)
        if ((shape_byte & c.mask) == c.code) return &c;
    return nullptr;
}

inline RunShape run_shape(uint8_t shape_byte) {
    const ShapeCode* c = shape_code(shape_byte);
    return c ? c->shape : kUsualShape;
}

inline CpuModel run_model(const uint8_t* input) {
    return input[kFlagsByte] & kExactModelBit ? CpuModel::exact : CpuModel::kit;
}

}  // namespace run_fuzz_input
