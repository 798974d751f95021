#include "emu/disassembler.h"

#include <gtest/gtest.h>

namespace {

class DisasmMemory : public testing::Test {
protected:
    void SetUp() override { memory_create(m); }
    void TearDown() override { memory_destroy(m); }
    void put(uint16_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) write_byte(m, at++, b);
    }
    EmulatedMemory m;
};

TEST_F(DisasmMemory, OperandsWrapPastFFFF) {
    put(0xFFFF, {0xCD, 0x34, 0x12});
    const Disassembly d = disassemble(m, 0xFFFF);
    EXPECT_STREQ(d.text, "CALL 1234");
    EXPECT_EQ(d.next, 0x0002);
    EXPECT_EQ(next_instruction(m, 0xFFFF), 0x0002);
    put(0xFFFF, {0x3E, 0x0A});
    EXPECT_STREQ(disassemble(m, 0xFFFF).text, "MVI  A, 0A");
    EXPECT_EQ(disassemble(m, 0xFFFF).next, 0x0001);
}

TEST_F(DisasmMemory, DistanceCountsSteps) {
    // 0100: LXI H,0 / MVI A,5 / NOP / JMP 0100
    put(0x0100, {0x21, 0x00, 0x00, 0x3E, 0x05, 0x00, 0xC3, 0x00, 0x01});
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0100), 0);
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0103), 1);
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0105), 2);
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0106), 3);
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0109), 4);
    // Short of the bound the walk still lands; at a bound below the count it does not.
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0109, 4), 4);
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0109, 3), kDistanceUnreached);
}

TEST_F(DisasmMemory, DistanceWrapsAroundMemory) {
    // All zero: NOPs. From FFFE to 0001 is three steps through FFFF and 0000.
    EXPECT_EQ(instruction_distance(m, 0xFFFE, 0x0001), 3);
    EXPECT_EQ(instruction_distance(m, 0x0001, 0x0000), 65535);
}

TEST_F(DisasmMemory, DistanceThatCannotLandEnds) {
    // Only LXI instructions: every third address is a start, 0101 never is
    // when starting at 0100 (65536 is not a multiple of 3, so the walk comes
    // round shifted; 21h everywhere makes every walk land eventually). Use
    // two-byte MVIs instead: from an even address odd ones are never reached.
    for (unsigned a = 0; a < 65536; a += 2) put(static_cast<uint16_t>(a), {0x3E, 0x3E});
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0101), kDistanceUnreached);
    EXPECT_EQ(instruction_distance(m, 0x0100, 0x0104), 2);
    EXPECT_GT(instruction_distance(m, 0x0100, 0x0101), 4);  // farther than any margin
}

TEST(Disassembler, DistanceToItselfReadsNoMemory) {
    EmulatedMemory none;  // unavailable: every byte would read as FFh (RST 7, length 1)
    EXPECT_EQ(instruction_distance(none, 0x1234, 0x1234), 0);
    EXPECT_EQ(instruction_distance(none, 0x1234, 0x1236), 2);
}

}  // namespace
