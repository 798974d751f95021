// The kit's model against the chip, one instruction from the same state:
// which instructions are reported and with what, and that memory is left
// as it was.
#include "dbg/machine/model_difference.h"

#include <gtest/gtest.h>

#include <vector>

#include "dbg/machine/model_run.h"

namespace {

// Each test sets up one instruction at 0100h and asks how the kit's CPU model and the real chip
// differ on it, starting from the same registers and memory. The table drives the first test: a
// row supplies the code and registers, and its kind decides which of the remaining columns are
// compared. The later tests cover restarts, unassigned opcodes and the question asked after a real
// step, which needs the state from before that step. Throughout, the comparison must leave the
// memory it is given untouched.
struct Case {
    const char* name;
    std::vector<uint8_t> code;  // at 0100h
    // last_opcode goes into the state as the instruction executed before; only the DAA row sets
    // it, to 90h, SUB B.
    uint8_t a, b, f, last_opcode;
    DifferenceKind kind;
    // A CALL at 0100h is three bytes long, so the chip pushes 0103h, while the kit pushes the
    // call's own address, 0100h.
    uint16_t chip_word, kit_word;  // pushed
    uint8_t chip_a, kit_a;         // result
    // Compared with the flags masked by flag::C, which is bit 0, so a set carry reads as 1.
    uint8_t chip_carry, kit_carry;
};

// flag::set is the bit that always reads 1 in the 8080's flags, so even the row with no flags does
// not start from zero.
constexpr uint8_t kC = flag::C | flag::set, kZ = flag::Z | flag::set, kNone = flag::set;
constexpr auto kPushed = DifferenceKind::pushed, kResult = DifferenceKind::result, kSame = DifferenceKind::none;

// clang-format off
const Case kCases[] = {
//   name               code                 A     B     F     last  kind     words          A           carry
    {"CALL",            {0xCD, 0x00, 0x02},  0x00, 0x00, kNone, 0x00, kPushed, 0x0103, 0x0100, 0, 0,       0, 0},
    {"CNZ taken",       {0xC4, 0x00, 0x02},  0x00, 0x00, kNone, 0x00, kPushed, 0x0103, 0x0100, 0, 0,       0, 0},
    {"CNZ not taken",   {0xC4, 0x00, 0x02},  0x00, 0x00, kZ,    0x00, kSame,   0, 0,           0, 0,       0, 0},
    {"ADC carry",       {0x88},              0x10, 0xFF, kC,    0x00, kResult, 0, 0,           0x10, 0x10, 1, 0},
    {"SBB borrow",      {0x98},              0x00, 0x00, kC,    0x00, kResult, 0, 0,           0xFF, 0xFF, 1, 0},
    {"ACI carry",       {0xCE, 0xFF},        0x10, 0x00, kC,    0x00, kResult, 0, 0,           0x10, 0x10, 1, 0},
    {"SBI borrow",      {0xDE, 0x00},        0x00, 0x00, kC,    0x00, kResult, 0, 0,           0xFF, 0xFF, 1, 0},
    {"DAA after SUB",   {0x27},              0x0A, 0x00, kNone, 0x90, kResult, 0, 0,           0x10, 0x0A, 0, 0},
    {"ADC no carry",    {0x88},              0x10, 0x01, kNone, 0x00, kSame,   0, 0,           0, 0,       0, 0},
    {"RET",             {0xC9},              0x00, 0x00, kNone, 0x00, kSame,   0, 0,           0, 0,       0, 0},
    {"RZ taken",        {0xC8},              0x00, 0x00, kZ,    0x00, kSame,   0, 0,           0, 0,       0, 0},
    {"PUSH B",          {0xC5},              0x00, 0x12, kNone, 0x00, kSame,   0, 0,           0, 0,       0, 0},
    {"INR A, AC only",  {0x3C},              0x0F, 0x00, kNone, 0x00, kSame,   0, 0,           0, 0,       0, 0},
    {"ANA B, AC only",  {0xA0},              0x08, 0x08, kNone, 0x00, kSame,   0, 0,           0, 0,       0, 0},
    {"SUB B, AC only",  {0x90},              0x10, 0x01, kNone, 0x00, kSame,   0, 0,           0, 0,       0, 0},
};
// clang-format on

TEST(ModelDifference, ReportsCallsCarriesAndDaaButNotReturnsOrAc) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DebuggerModel m;
        uint16_t at = 0x0100;
        for (uint8_t byte : c.code) write_byte(m.memory, at++, byte);
        // With SP at F000h a push lands on EFFEh and EFFFh; these marks show whether one was left
        // behind.
        write_byte(m.memory, 0xEFFE, 0x55);  // the stack's next two bytes
        write_byte(m.memory, 0xEFFF, 0xAA);
        // Both models pop 1234h here, so a taken return gives no difference.
        write_byte(m.memory, 0xF000, 0x34);  // what a return pops
        write_byte(m.memory, 0xF001, 0x12);
        MachineState s;
        s.PC = 0x0100;
        s.SP = 0xF000;
        s.A = c.a;
        s.B = c.b;
        s.F = c.f;
        s.last_opcode = c.last_opcode;
        const ModelDifference d = model_difference(s, m.memory);
        // Rows marked as AC only expect none: INR A from 0Fh carries out of the low digit, but A
        // and the carry agree, and the half carry by itself is not reported.
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.opcode, c.code[0]);
        if (c.kind == kPushed) {
            EXPECT_TRUE(d.kit_pushed);
            EXPECT_EQ(d.chip_word, c.chip_word);
            EXPECT_EQ(d.kit_word, c.kit_word);
        }
        // A may agree while the carry does not: ADC B with A 10h, B FFh and carry set gives 110h,
        // so both hold 10h but only the chip sets the carry. In the DAA row it is A that differs,
        // 10h against 0Ah.
        if (c.kind == kResult) {
            EXPECT_EQ(d.chip_a, c.chip_a);
            EXPECT_EQ(d.kit_a, c.kit_a);
            EXPECT_EQ(d.chip_f & flag::C, c.chip_carry);
            EXPECT_EQ(d.kit_f & flag::C, c.kit_carry);
        }
        // Memory is as it was: neither model's push stayed.
        EXPECT_EQ(read_byte(m.memory, 0xEFFE), 0x55);
        EXPECT_EQ(read_byte(m.memory, 0xEFFF), 0xAA);
    }
}

TEST(ModelDifference, RestartPushesOnlyOnTheChipAndUnassignedOpcodesRunThere) {
    DebuggerModel m;
    write_byte(m.memory, 0x0100, 0xCF);  // RST 1
    MachineState s;
    s.PC = 0x0100;
    s.SP = 0xF000;
    ModelDifference d = model_difference(s, m.memory);
    EXPECT_EQ(d.kind, DifferenceKind::pushed);
    // The kit jumps on a restart without pushing, so there is no kit word to compare; the chip
    // pushes 0101h, the address after the one-byte RST.
    EXPECT_FALSE(d.kit_pushed);
    EXPECT_EQ(d.chip_word, 0x0101);
    struct Unassigned {
        uint8_t opcode, chip_opcode;
    };
    // The chip runs these as NOP, JMP, RET and CALL. DDh would also push a return address there,
    // yet the kind must be unassigned, so that test comes before the pushed one.
    for (const Unassigned u : {Unassigned{0x08, 0x00}, {0xCB, 0xC3}, {0xD9, 0xC9}, {0xDD, 0xCD}}) {
        // Only the opcode changes between turns; s is used again and must still have PC at 0100h
        // after each comparison.
        write_byte(m.memory, 0x0100, u.opcode);
        d = model_difference(s, m.memory);
        EXPECT_EQ(d.kind, DifferenceKind::unassigned) << int(u.opcode);
        EXPECT_EQ(d.chip_opcode, u.chip_opcode) << int(u.opcode);
    }
}

TEST(ModelDifference, LastStepIsJudgedFromTheStateBeforeItAndOnlyInTheKitsModel) {
    DebuggerModel m;
    const uint8_t call[] = {0xCD, 0x00, 0x02};
    for (int i = 0; i < 3; ++i) write_byte(m.memory, static_cast<uint16_t>(0x0100 + i), call[i]);
    m.state.PC = 0x0100;
    m.state.SP = 0xF000;
    EXPECT_EQ(last_step_difference(m).kind, DifferenceKind::none);  // nothing stepped yet
    model_step(m, nullptr);
    // PC is already 0200h, so the answer has to come from the state kept before the step; judged
    // from the current one it would be about the wrong instruction.
    const ModelDifference d = last_step_difference(m);
    EXPECT_EQ(d.kind, DifferenceKind::pushed);
    EXPECT_EQ(d.chip_word, 0x0103);
    EXPECT_EQ(d.kit_word, 0x0100);
    // The kit's push is still in memory, and the machine where the step left it.
    EXPECT_EQ(read_byte(m.memory, 0xEFFE), 0x00);
    // The high byte of 0100h, the word the kit pushed; the comparison must not take it back or put
    // the chip's 0103h in its place.
    EXPECT_EQ(read_byte(m.memory, 0xEFFF), 0x01);
    EXPECT_EQ(m.state.PC, 0x0200);
    EXPECT_EQ(m.state.SP, 0xEFFE);
    // The same step is still the last one, but once the machine runs as the chip there is nothing
    // to report.
    m.cpu = CpuModel::exact;
    EXPECT_EQ(last_step_difference(m).kind, DifferenceKind::none);
}

}  // namespace
