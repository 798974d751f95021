/*
 * Checks the values a reset gives a machine state, the memory's split into two blocks that meet at
 * 8000h, and that comparing two states notices a change in a single field. Each test builds its
 * own state or memory, so their order does not matter.
 */
#include "emu/machine_state.h"

#include <gtest/gtest.h>

#include "emu/memory.h"

TEST(MachineState, InitialValues) {
    MachineState s;
    s.A = 5;
    s.cycle_count = 3;
    machine_reset(s);
    EXPECT_EQ(s.F, 0x02);
    // The OR is zero only if each of the registers is.
    EXPECT_EQ(s.A | s.B | s.C | s.D | s.E | s.H | s.L, 0);
    EXPECT_EQ(s.PC | s.SP, 0);
    EXPECT_EQ(s.port_80 | s.port_81 | s.port_83, 0);
    EXPECT_EQ(s.cycle_count, 0u);
}

TEST(Memory, TwoBlocksWrapAndTruncate) {
    EmulatedMemory m;
    memory_create(m);
    ASSERT_FALSE(m.unavailable);
    for (uint16_t a : {0x0000, 0x7FFF, 0x8000, 0xFFFF}) EXPECT_EQ(read_byte(m, a), 0);
    write_byte(m, 0x7FFF, 0x11);
    // 122h does not fit a byte: its low eight bits, 22h, land in the first byte of the high block.
    write_byte(m, 0x8000, 0x122);
    EXPECT_EQ(m.low_block[0x7FFF], 0x11);
    EXPECT_EQ(m.high_block[0], 0x22);
    EXPECT_EQ(read_byte(m, 0x7FFF), 0x11);
    EXPECT_EQ(read_byte(m, 0x8000), 0x22);
    memory_destroy(m);
}

TEST(MachineState, EqualityTellsEveryField) {
    void (*const changes[])(MachineState&) = {
        [](MachineState& s) { s.A = 1; },           [](MachineState& s) { s.B = 1; },
        [](MachineState& s) { s.C = 1; },           [](MachineState& s) { s.D = 1; },
        [](MachineState& s) { s.E = 1; },           [](MachineState& s) { s.H = 1; },
        [](MachineState& s) { s.L = 1; },           [](MachineState& s) { s.F = 0x03; },
        [](MachineState& s) { s.PC = 1; },          [](MachineState& s) { s.SP = 1; },
        [](MachineState& s) { s.port_80 = 1; },     [](MachineState& s) { s.port_81 = 1; },
        [](MachineState& s) { s.port_83 = 1; },     [](MachineState& s) { s.cycle_count = 1; },
        [](MachineState& s) { s.last_opcode = 1; },
    };
    // A fresh pair each round, so exactly one field differs when the states are compared.
    for (auto change : changes) {
        MachineState a, b;
        EXPECT_EQ(a, b);
        change(b);
        EXPECT_NE(a, b);
    }
}
