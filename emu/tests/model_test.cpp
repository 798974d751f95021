// The two processor models side by side: each row runs in the kit's model
// and in the exact (8080 datasheet) model; a row whose exact result is null
// behaves the same in both.
#include <gtest/gtest.h>

#include "emu/tests/exec_case.h"

namespace {

// One row of a table. The fields are filled by position, so a row that sets steps must also write
// the two exact fields before it, as "nullptr, 0, 2" does.
struct ModelCase {
    const char* name;
    const char* code;
    // Both models start from this same state.
    const char* before;
    const char* kit_after;
    // Sum over all steps of the row: CALL then RET is 17 + 10 = 27.
    uint32_t kit_states;
    const char* exact_after;  // nullptr: as in the kit's model
    // Read only when exact_after is set; the 0 next to a nullptr is a filler, not an expected
    // count.
    uint32_t exact_states;
    int steps = 1;
};

// Runs one row twice, the kit's model first. Without an exact result the kit's text and state
// count serve for both runs, so such a row also proves that the models agree.
void run_both(const ModelCase& c) {
    run_case({c.name, c.code, c.before, c.kit_after, c.kit_states, c.steps}, CpuModel::kit);
    if (c.exact_after) run_case({c.name, c.code, c.before, c.exact_after, c.exact_states, c.steps}, CpuModel::exact);
    else run_case({c.name, c.code, c.before, c.kit_after, c.kit_states, c.steps}, CpuModel::exact);
}

// Calls push the address of the call itself in the kit's model and the
// address after it in the exact one; returns add 3 or not; RST pushes or not.
const ModelCase kStack[] = {
    {"CALL", "1000: CD 00 20", "SP=3000", "SP=2FFE [2FFF]=10 [2FFE]=00 PC=2000", 17,
     "SP=2FFE [2FFF]=10 [2FFE]=03 PC=2000", 17},
    {"CNZ called", "1000: C4 00 20", "SP=3000 F:-", "SP=2FFE [2FFF]=10 [2FFE]=00 PC=2000", 17,
     "SP=2FFE [2FFF]=10 [2FFE]=03 PC=2000", 17},
    {"CNZ not called", "1000: C4 00 20", "SP=3000 F:Z", "PC=1003", 11, nullptr, 0},
    {"CALL at FFFE returns to 0001", "FFFE: CD 00 20", "SP=0000", "SP=FFFE [FFFF]=FF [FFFE]=FE PC=2000", 17,
     "SP=FFFE [FFFF]=00 [FFFE]=01 PC=2000", 17},
    {"RET", "0100: C9", "SP=3000 [3000]=00 [3001]=10", "SP=3002 PC=1003", 10, "SP=3002 PC=1000", 10},
    {"RZ returns", "0100: C8", "SP=3000 [3000]=00 [3001]=10 F:Z", "SP=3002 PC=1003", 11, "SP=3002 PC=1000", 11},
    {"RZ does not return", "0100: C8", "SP=3000 F:-", "PC=0101", 5, nullptr, 0},
    {"RST 7", "0100: FF", "SP=3000", "PC=0038", 11, "SP=2FFE [2FFF]=01 [2FFE]=01 PC=0038", 11},
    {"RST 0 at FFFF pushes 0000 over itself", "FFFF: C7", "SP=0000", "PC=0000", 11,
     "SP=FFFE [FFFF]=00 [FFFE]=00 PC=0000", 11},
    {"CALL then RET: both end after the CALL", "1000: CD 00 20", "SP=3000 [2000]=C9",
     "SP=3000 [2FFF]=10 [2FFE]=00 PC=1003", 27, "SP=3000 [2FFF]=10 [2FFE]=03 PC=1003", 27, 2},
    {"PUSH H, RET jumps to HL", "0100: E5 C9", "HL=2000 SP=3000", "SP=3000 [2FFF]=20 [2FFE]=00 PC=2003", 21,
     "SP=3000 [2FFF]=20 [2FFE]=00 PC=2000", 21, 2},
};

// The kit's results here are those of adding the carry to the operand in 8 bits first: with B=FF
// and CY the operand wraps to 00, so 3C stays 3C with neither AC nor C, while the exact sum 13C
// sets both. In SBB, 05-05-1 gives FF in both models, but the kit leaves C clear when only the
// carry causes the borrow. For 10-0F-1 the kit takes AC from 10-10 (no borrow from bit 4), the
// exact model from 0-F-1 (a borrow, so AC is clear).
const ModelCase kArithmetic[] = {
    {"ADC B FF with CY", "0100: 88", "A=3C B=FF F:C", "A=3C F:P PC=0101", 4, "A=3C F:AC.P.C PC=0101", 4},
    {"ADC M FF+FF+CY", "0100: 8E", "A=FF HL=2000 [2000]=FF F:C", "A=FF F:S.P PC=0101", 7, "A=FF F:S.AC.P.C PC=0101", 7},
    {"ACI FF with CY", "0100: CE FF", "A=12 F:C", "A=12 F:P PC=0102", 7, "A=12 F:AC.P.C PC=0102", 7},
    {"ADC 0F+00+CY", "0100: 89", "A=0F C=00 F:C", "A=10 F:AC PC=0101", 4, nullptr, 0},
    {"SBB L 05-05-CY borrows", "0100: 9D", "A=05 L=05 F:C", "A=FF F:S.P PC=0101", 4, "A=FF F:S.P.C PC=0101", 4},
    {"SBB A with CY", "0100: 9F", "A=5A F:C", "A=FF F:S.P PC=0101", 4, "A=FF F:S.P.C PC=0101", 4},
    {"SBB C 10-0F-CY: AC from the sum", "0100: 99", "A=10 C=0F F:C", "A=00 F:Z.AC.P PC=0101", 4, "A=00 F:Z.P PC=0101",
     4},
    {"SBI 00 on 00 with CY", "0100: DE 00", "A=00 F:C", "A=FF F:S.P PC=0102", 7, "A=FF F:S.P.C PC=0102", 7},
    {"SBB 80-7F without CY", "0100: 9A", "A=80 D=7F", "A=01 F:- PC=0101", 4, nullptr, 0},
    {"SUB 10-01", "0100: 91", "A=10 C=01", "A=0F F:P PC=0101", 4, nullptr, 0},
    {"SUB A", "0100: 97", "A=5A F:C", "A=00 F:Z.AC.P PC=0101", 4, nullptr, 0},
    {"CMP below", "0100: B9", "A=0F C=10", "F:S.AC.P.C PC=0101", 4, nullptr, 0},
    {"CPI 01 on 00", "0100: FE 01", "A=00", "F:S.P.C PC=0102", 7, nullptr, 0},
};

// Both models clear C in these operations and differ only in the AC of ANA and ANI: the kit clears
// it, the exact model copies bit 3 of A | v. F0 and 0F give 00, yet AC is set because F0 | 0F =
// FF; F0 | 70 = F0 has bit 3 clear, so there the models agree.
const ModelCase kLogic[] = {
    {"ANA B: AC from bit 3 of A|v", "0100: A0", "A=FF B=0F F:AC.C", "A=0F F:P PC=0101", 4, "A=0F F:AC.P PC=0101", 4},
    {"ANI 0F", "0100: E6 0F", "A=3C F:AC", "A=0C F:P PC=0102", 7, "A=0C F:AC.P PC=0102", 7},
    {"ANA C to zero", "0100: A1", "A=F0 C=0F", "A=00 F:Z.P PC=0101", 4, "A=00 F:Z.AC.P PC=0101", 4},
    {"ANA without bit 3 clears AC", "0100: A0", "A=F0 B=70 F:AC.C", "A=70 F:- PC=0101", 4, nullptr, 0},
    {"XRA clears AC and C", "0100: A8", "A=0F B=08 F:AC.C", "A=07 F:- PC=0101", 4, nullptr, 0},
    {"ORI clears AC and C", "0100: F6 08", "A=01 F:AC.C", "A=09 F:P PC=0102", 7, nullptr, 0},
};

// C passes through unchanged in both models. In INR both set AC when the low digit wraps from F to
// 0, but the kit leaves an AC that was already set, as 10 to 11 shows. In DCR the two senses are
// opposite: the kit sets AC on a borrow from bit 4 (10 to 0F), the exact model when there is none
// (01 to 00).
const ModelCase kIncDec[] = {
    {"INR 10 with AC", "0100: 0C", "C=10 F:AC", "C=11 F:AC.P PC=0101", 5, "C=11 F:P PC=0101", 5},
    {"INR 0F", "0100: 04", "B=0F F:C", "B=10 F:AC.C PC=0101", 5, nullptr, 0},
    {"INR M FF", "0100: 34", "HL=2000 [2000]=FF F:AC", "[2000]=00 F:Z.AC.P PC=0101", 10, nullptr, 0},
    {"DCR 10", "0100: 05", "B=10", "B=0F F:AC.P PC=0101", 5, "B=0F F:P PC=0101", 5},
    {"DCR 01", "0100: 15", "D=01", "D=00 F:Z.P PC=0101", 5, "D=00 F:Z.AC.P PC=0101", 5},
    {"DCR 00", "0100: 0D", "C=00 F:C", "C=FF F:S.AC.P.C PC=0101", 5, "C=FF F:S.P.C PC=0101", 5},
    {"DCR M 80", "0100: 35", "HL=2000 [2000]=80", "[2000]=7F F:AC PC=0101", 10, "[2000]=7F F:- PC=0101", 10},
};

// In these rows the kit's DAA corrects A after ADI and ADD, and leaves it alone after SUI, after
// STC and CMC, or with nothing run before it. That is why the 9A row first adds B=00: A stays 9A,
// but an addition has now taken place. The exact DAA looks only at A, AC and C: FA + 66 = 160
// leaves 60 with C set.
const ModelCase kDaa[] = {
    {"ADI 01 on 99, DAA", "0100: C6 01 27", "A=99", "A=00 F:Z.AC.P.C PC=0103", 11, nullptr, 0, 2},
    {"ADD 50+50, DAA", "0100: 87 27", "A=50", "A=00 F:Z.P.C PC=0102", 8, nullptr, 0, 2},
    {"SUI 01 on 10, DAA", "0100: D6 01 27", "A=10", "A=0F F:P PC=0103", 11, "A=15 F:AC PC=0103", 11, 2},
    {"DAA before any addition", "0100: 27", "A=0A F:AC", "PC=0101", 4, "A=10 F:AC PC=0101", 4},
    {"DAA on FA", "0100: 27", "A=FA", "PC=0101", 4, "A=60 F:AC.P.C PC=0101", 4},
    {"DAA keeps C", "0100: 27", "A=00 F:C", "PC=0101", 4, "A=60 F:P.C PC=0101", 4},
    {"DAA of 9A: both corrections", "0100: 80 27", "A=9A B=00", "A=00 F:Z.AC.P.C PC=0102", 8, nullptr, 0, 2},
    {"DAA of 15 with AC", "0100: 37 3F 27", "A=15 F:AC", "A=15 F:AC PC=0103", 12, "A=1B F:P PC=0103", 12, 3},
};

// The unassigned opcodes stay in the kit's model and decode as NOP, JMP,
// RET and CALL in the exact one.
const ModelCase kUnassigned[] = {
    {"08", "0100: 08", "F=FF", "PC=0100 F=D7", 0, "PC=0101 F=D7", 4},
    {"38", "0100: 38", "", "PC=0100", 0, "PC=0101", 4},
    {"CB as JMP", "0100: CB 00 20", "", "PC=0100", 0, "PC=2000", 10},
    {"D9 as RET", "0100: D9", "SP=3000 [3000]=00 [3001]=10", "PC=0100", 0, "SP=3002 PC=1000", 10},
    {"DD as CALL", "1000: DD 00 20", "SP=3000", "PC=1000", 0, "SP=2FFE [2FFF]=10 [2FFE]=03 PC=2000", 17},
    {"FD as CALL", "1000: FD 00 20", "SP=3000", "PC=1000", 0, "SP=2FFE [2FFF]=10 [2FFE]=03 PC=2000", 17},
};

// F=FF holds bits 3 and 5, which the exact model drops to give D7; the kit's PCHL leaves F as it
// was.
const ModelCase kPchl[] = {
    {"PCHL", "0100: E9", "HL=1234 F=FF", "PC=1234 F=FF", 5, "PC=1234 F=D7", 5},
};

// A macro, since the range-for needs the array itself with its length; a pointer parameter would
// lose it. The semicolon comes from the place of use.
#define RUN_BOTH(t) \
    for (const ModelCase& c : t) run_both(c)

TEST(CpuModels, CallsReturnsRestarts) { RUN_BOTH(kStack); }
TEST(CpuModels, AddAndSubtractWithCarry) { RUN_BOTH(kArithmetic); }
TEST(CpuModels, Logic) { RUN_BOTH(kLogic); }
TEST(CpuModels, IncrementDecrement) { RUN_BOTH(kIncDec); }
TEST(CpuModels, DecimalAdjust) { RUN_BOTH(kDaa); }
// In the kit's model these rows expect 0 states and a PC that stays on the opcode.
TEST(CpuModels, UnassignedOpcodes) { RUN_BOTH(kUnassigned); }
TEST(CpuModels, PchlNormalisesFInTheExactModel) { RUN_BOTH(kPchl); }

// Every unassigned opcode in the exact model leaves the same machine as the
// opcode it decodes as, with its own opcode recorded.
TEST(CpuModels, UnassignedOpcodesActAsTheirTwins) {
    // Each pair is an unassigned opcode and the assigned one it must act as.
    const std::pair<uint8_t, uint8_t> twins[] = {{0x08, 0x00}, {0x10, 0x00}, {0x18, 0x00}, {0x20, 0x00},
                                                 {0x28, 0x00}, {0x30, 0x00}, {0x38, 0x00}, {0xCB, 0xC3},
                                                 {0xD9, 0xC9}, {0xDD, 0xCD}, {0xED, 0xCD}, {0xFD, 0xCD}};
    for (auto [op, twin] : twins) {
        // As an int, so that the trace shows a number and not a character.
        SCOPED_TRACE(int{op});
        Machine a, b;
        for (Machine* mc : {&a, &b}) {
            // F starts with all bits set, so both machines must also normalise it alike.
            mc->s.PC = 0x4000, mc->s.SP = 0x3000, mc->s.F = 0xFF;
            // A return address of 1122 on the stack, low byte first, for D9 and C9 to pop.
            write_byte(mc->m, 0x3000, 0x22);
            write_byte(mc->m, 0x3001, 0x11);
            // The operand word 5000, low byte first, as the target for the jump and call pairs.
            write_byte(mc->m, 0x4001, 0x00);
            write_byte(mc->m, 0x4002, 0x50);
        }
        write_byte(a.m, 0x4000, op);
        write_byte(b.m, 0x4000, twin);
        execute_instruction(a.s, a.m, CpuModel::exact);
        execute_instruction(b.s, b.m, CpuModel::exact);
        // The one field in which the two machines are meant to differ, so it is checked against op
        // and not against b.
        EXPECT_EQ(a.s.last_opcode, op);
        EXPECT_EQ(a.s.PC, b.s.PC);
        EXPECT_EQ(a.s.SP, b.s.SP);
        EXPECT_EQ(a.s.F, b.s.F);
        EXPECT_EQ(a.s.cycle_count, b.s.cycle_count);
        // The two bytes below the starting SP, where a call stores its return address: 03 and 40
        // for a call at 4000.
        for (uint16_t at : {0x2FFE, 0x2FFF}) EXPECT_EQ(read_byte(a.m, at), read_byte(b.m, at));
    }
}

// The exact model's 8-bit arithmetic over every A, operand and carry,
// against the datasheet's rules in borrow form: C is the carry out of bit 7
// (ADD, ADC) or the borrow into it (SUB, SBB, CMP); AC the carry out of
// bit 3, for a subtraction the absence of a borrow from bit 4; ANA's AC is
// bit 3 of A | v.
TEST(CpuModels, ExactArithmeticOverEveryOperand) {
    // One machine serves all 8 * 256 * 256 * 2 = 1048576 instructions. Its state count runs on and
    // is not checked.
    Machine mc;
    for (int k = 0; k < 8; ++k) {
        // The shift binds tighter than the OR: k = 3 gives 80 | 18 = 98, SBB B.
        write_byte(mc.m, 0x0100, 0x80 | k << 3);  // ADD B .. CMP B
        for (int a = 0; a < 256; ++a)
            for (int v = 0; v < 256; ++v)
                for (int cy = 0; cy < 2; ++cy) {
                    MachineState& s = mc.s;
                    // PC has to go back each time, because the instruction before moved it past
                    // 0100.
                    s.PC = 0x0100, s.A = static_cast<uint8_t>(a), s.B = static_cast<uint8_t>(v);
                    // The old AC follows bit 0 of v, so it is set in half of the runs; an
                    // operation that let it through to the result would show up.
                    s.F = static_cast<uint8_t>(flag::set | cy | (v & 1 ? flag::AC : 0));
                    execute_instruction(s, mc.m, CpuModel::exact);
                    // Only ADC and SBB take the carry in. The others run with both values of cy
                    // too, and must give the same result for each.
                    const int c_in = (k == 1 || k == 3) ? cy : 0;
                    int r = 0, c = 0, ac = 0;
                    if (k <= 1) {
                        r = a + v + c_in;
                        c = r > 0xFF;
                        ac = (a & 15) + (v & 15) + c_in > 15;
                    } else if (k <= 3 || k == 7) {
                        r = a - v - c_in;
                        c = r < 0;
                        // For 10-0F-1 the low digits give 0-15-1 = -16, a borrow, so AC is 0.
                        ac = (a & 15) - (v & 15) - c_in >= 0;
                    } else {
                        r = k == 4 ? a & v : k == 5 ? a ^ v : a | v;
                        // XRA and ORA leave ac at 0, and c keeps its 0 for all three logic
                        // operations.
                        ac = k == 4 && ((a | v) & 8);
                    }
                    // Must come after c is taken, as it removes the sign and bit 8 that c is read
                    // from; -1 becomes FF.
                    r &= 0xFF;
                    const int ones = __builtin_popcount(static_cast<unsigned>(r));
                    // P is set for an even number of ones, and bit 1 is always set. For 05-05-1
                    // the result FF gives 80 | 04 | 02 | 01 = 87.
                    const int f = (r & 0x80) | (r == 0 ? 0x40 : 0) | (ac ? 0x10 : 0) | (ones % 2 ? 0 : 0x04) | 0x02 | c;
                    // CMP sets the flags of a subtraction but keeps A.
                    const int want_a = k == 7 ? a : r;
                    if (s.A != want_a || s.F != f) {
                        ADD_FAILURE() << "op " << std::hex << (0x80 | k << 3) << " A=" << a << " v=" << v
                                      << " CY=" << cy << ": got A=" << int{s.A} << " F=" << int{s.F}
                                      << ", want A=" << want_a << " F=" << f;
                        // Stops at the first mismatch; one broken rule could otherwise report
                        // thousands.
                        return;
                    }
                }
    }
}

// ADC of two decimal numbers 00-99 with a carry, then DAA, gives their
// decimal sum and carry, in both models.
TEST(CpuModels, DecimalAdditionOfEveryPair) {
    // The low digits may carry through AC or merely exceed 9, and both paths come up. For 58+67+1,
    // ADC gives C0 with AC, and DAA adds 66 to leave 26 with C: 126.
    for (const CpuModel model : {CpuModel::kit, CpuModel::exact}) {
        Machine mc;
        write_byte(mc.m, 0x0100, 0x88);  // ADC B
        write_byte(mc.m, 0x0101, 0x27);  // DAA
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y)
                for (int cy = 0; cy < 2; ++cy) {
                    MachineState& s = mc.s;
                    s.PC = 0x0100;
                    // Packs one decimal digit into each half byte: 47 becomes hex 47. B is thus at
                    // most 99, so B plus the carry never wraps to 00, the case in which the two
                    // models' ADC differ.
                    s.A = static_cast<uint8_t>(x / 10 << 4 | x % 10);
                    s.B = static_cast<uint8_t>(y / 10 << 4 | y % 10);
                    s.F = static_cast<uint8_t>(flag::set | cy);
                    execute_instruction(s, mc.m, model);
                    // The second call runs the DAA at 0101, where the ADC left PC.
                    execute_instruction(s, mc.m, model);
                    const int sum = x + y + cy;
                    // C is bit 0 of F, so the masked value is 0 or 1 and compares directly with
                    // the bool. The largest sum, 99+99+1 = 199, must leave 99 with C set.
                    if (s.A != ((sum % 100) / 10 << 4 | sum % 10) || (s.F & flag::C) != (sum > 99)) {
                        // The operands are printed before std::hex takes effect and so read as
                        // decimal; A and F follow in hex.
                        ADD_FAILURE() << (model == CpuModel::exact ? "exact " : "kit ") << x << "+" << y << "+" << cy
                                      << " gave " << std::hex << int{s.A} << " F=" << int{s.F};
                        return;
                    }
                }
    }
}

}  // namespace
