#include "emu/machine_state.h"

#include <gtest/gtest.h>

#include "emu/memory.h"

TEST(MachineState, InitialValues) {
    MachineState s;
    s.A = 5;
    s.trace_delay = 3;
    machine_reset(s);
    EXPECT_EQ(s.F, 0x02);
    EXPECT_EQ(s.A | s.B | s.C | s.D | s.E | s.H | s.L, 0);
    EXPECT_EQ(s.PC | s.SP, 0);
    EXPECT_EQ(s.port_80 | s.port_81 | s.port_83, 0);
    EXPECT_EQ(s.show_ports + s.show_memory + s.show_registers + s.show_current_instruction, 4);
    EXPECT_EQ(s.trace_delay, 18);
    EXPECT_EQ(s.follow_margin, 4);
}

TEST(Memory, TwoBlocksWrapAndTruncate) {
    EmulatedMemory m;
    memory_create(m);
    ASSERT_FALSE(m.unavailable);
    for (uint16_t a : {0x0000, 0x7FFF, 0x8000, 0xFFFF}) EXPECT_EQ(read_byte(m, a), 0);
    write_byte(m, 0x7FFF, 0x11);
    write_byte(m, 0x8000, 0x122);
    EXPECT_EQ(m.low_block[0x7FFF], 0x11);
    EXPECT_EQ(m.high_block[0], 0x22);
    EXPECT_EQ(read_byte(m, 0x7FFF), 0x11);
    EXPECT_EQ(read_byte(m, 0x8000), 0x22);
    memory_destroy(m);
}

TEST(Breakpoints, RemovalKeepsOrder) {
    MachineState s;
    for (uint16_t a : {0x100, 0x200, 0x300, 0x400}) toggle_breakpoint(s, a);
    toggle_breakpoint(s, 0x100);
    ASSERT_EQ(s.breakpoint_count, 3);
    EXPECT_EQ(s.breakpoints[0], 0x200);
    EXPECT_EQ(s.breakpoints[1], 0x300);
    EXPECT_EQ(s.breakpoints[2], 0x400);
    EXPECT_FALSE(breakpoint_at(s, 0x100));
    EXPECT_TRUE(breakpoint_at(s, 0x300));
}

TEST(Breakpoints, FullListRefusesAddingButStillRemoves) {
    MachineState s;
    for (uint16_t a = 0; a < 120; ++a) toggle_breakpoint(s, a);
    ASSERT_EQ(s.breakpoint_count, 99);
    EXPECT_FALSE(breakpoint_at(s, 99));
    toggle_breakpoint(s, 50);
    EXPECT_EQ(s.breakpoint_count, 98);
    EXPECT_FALSE(breakpoint_at(s, 50));
    toggle_breakpoint(s, 50);
    EXPECT_TRUE(breakpoint_at(s, 50));
}
