// Flag results of the arithmetic and logic groups on boundary operands
// (00, 0F, 10, 7F, 80, FF, with and without carry). Expected flags are worked
// out by hand from the rules: ADD C = r < old, AC = rₙ < oldₙ; ADC adds
// (v + CY) mod 256; SUB/CMP C = old < v, AC = rₙ ≤ oldₙ; SBB the same with
// CY left out of the C test; logic clears AC and C.
#include <gtest/gtest.h>

#include "emu/tests/exec_case.h"

namespace {

// Carries are read off the result: 10h + FFh gives 0Fh, below the old 10h, so C is set, while the
// low digit went from 0 to F, so AC is clear. FFh + FFh gives FEh, lower in the byte and in the
// digit, so both are set.
const ExecCase kAdd[] = {
    {"ADD B 00+00", "0100: 80", "A=00 B=00", "A=00 F:Z.P PC=0101", 4},
    {"ADD C 0F+01", "0100: 81", "A=0F C=01", "A=10 F:AC PC=0101", 4},
    {"ADD D 7F+01", "0100: 82", "A=7F D=01", "A=80 F:S.AC PC=0101", 4},
    {"ADD A 80+80", "0100: 87", "A=80", "A=00 F:Z.P.C PC=0101", 4},
    {"ADD E FF+01", "0100: 83", "A=FF E=01", "A=00 F:Z.AC.P.C PC=0101", 4},
    {"ADD H 10+FF", "0100: 84", "A=10 H=FF", "A=0F F:P.C PC=0101", 4},
    {"ADD L FF+FF", "0100: 85", "A=FF L=FF", "A=FE F:S.AC.C PC=0101", 4},
    {"ADD M of 0 clears C and AC", "0100: 86", "A=5A HL=2000 [2000]=00 F:AC.C", "A=5A F:P PC=0101", 7},
    {"ADD ignores CY", "0100: 80", "A=01 B=01 F:C", "A=02 F:- PC=0101", 4},
    {"ADI 01 on 99", "0100: C6 01", "A=99", "A=9A F:S.P PC=0102", 7},
};

// Operand and CY are first joined in one byte, which can wrap to 0: FFh + FFh + CY adds 00h,
// leaves A at FFh and sets no C. Likewise 10h + 0Fh + CY adds 10h, so the low digit stays 0 and AC
// is clear, although 0 + F + 1 overflows the digit.
const ExecCase kAdc[] = {
    {"ADC B FF with CY leaves A", "0100: 88", "A=3C B=FF F:C", "A=3C F:P PC=0101", 4},
    {"ADC C 0F+00+CY", "0100: 89", "A=0F C=00 F:C", "A=10 F:AC PC=0101", 4},
    {"ADC D 7F+00+CY", "0100: 8A", "A=7F D=00 F:C", "A=80 F:S.AC PC=0101", 4},
    {"ADC E 80+7F+CY", "0100: 8B", "A=80 E=7F F:C", "A=00 F:Z.P.C PC=0101", 4},
    {"ADC H 00+FF", "0100: 8C", "A=00 H=FF", "A=FF F:S.P PC=0101", 4},
    {"ADC L 10+0F+CY", "0100: 8D", "A=10 L=0F F:C", "A=20 F:- PC=0101", 4},
    {"ADC M FF+FF+CY: the carry is lost", "0100: 8E", "A=FF HL=2000 [2000]=FF F:C", "A=FF F:S.P PC=0101", 7},
    {"ADC A 80+80", "0100: 8F", "A=80", "A=00 F:Z.P.C PC=0101", 4},
    {"ACI FF with CY", "0100: CE FF", "A=12 F:C", "A=12 F:P PC=0102", 7},
};

// AC is set when the low digit does not rise, so here it means no borrow: 05h - 01h leaves 4 and
// sets it, 10h - 01h turns 0 into F and clears it. SUB A starts with C set; its 00h shows that CY
// is not subtracted.
const ExecCase kSub[] = {
    {"SUB A", "0100: 97", "A=5A F:C", "A=00 F:Z.AC.P PC=0101", 4},
    {"SUB B 00-01", "0100: 90", "A=00 B=01", "A=FF F:S.P.C PC=0101", 4},
    {"SUB C 10-01", "0100: 91", "A=10 C=01", "A=0F F:P PC=0101", 4},
    {"SUB D 80-01", "0100: 92", "A=80 D=01", "A=7F F:- PC=0101", 4},
    {"SUB E 7F-FF", "0100: 93", "A=7F E=FF", "A=80 F:S.AC.C PC=0101", 4},
    {"SUB H FF-0F", "0100: 94", "A=FF H=0F", "A=F0 F:S.AC.P PC=0101", 4},
    {"SUB L 0F-10", "0100: 95", "A=0F L=10", "A=FF F:S.AC.P.C PC=0101", 4},
    {"SUB M 05-01", "0100: 96", "A=05 HL=2000 [2000]=01", "A=04 F:AC PC=0101", 7},
    {"SUI 01 on 05", "0100: D6 01", "A=05", "A=04 F:AC PC=0102", 7},
};

// C compares A with the bare operand: 05h - 05h - CY gives FFh, yet 05h is not below 05h, so C is
// clear. AC uses the final digit, borrow included: 10h - 0Fh - CY gives 00h, and 0 is not above 0,
// so it is set.
const ExecCase kSbb[] = {
    {"SBB A with CY", "0100: 9F", "A=5A F:C", "A=FF F:S.P PC=0101", 4},
    {"SBB B 00-00-CY", "0100: 98", "A=00 B=00 F:C", "A=FF F:S.P PC=0101", 4},
    {"SBB C 10-0F-CY", "0100: 99", "A=10 C=0F F:C", "A=00 F:Z.AC.P PC=0101", 4},
    {"SBB D 80-7F", "0100: 9A", "A=80 D=7F", "A=01 F:- PC=0101", 4},
    {"SBB E 00-FF", "0100: 9B", "A=00 E=FF", "A=01 F:C PC=0101", 4},
    {"SBB H 7F-80-CY", "0100: 9C", "A=7F H=80 F:C", "A=FE F:S.AC.C PC=0101", 4},
    {"SBB L 05-05-CY: CY not in the C test", "0100: 9D", "A=05 L=05 F:C", "A=FF F:S.P PC=0101", 4},
    {"SBB M 10-01-CY", "0100: 9E", "A=10 HL=2000 [2000]=01 F:C", "A=0E F:- PC=0101", 7},
    {"SBI 01 on 05", "0100: DE 01", "A=05", "A=04 F:AC PC=0102", 7},
    {"SBI 01 on 00", "0100: DE 01", "A=00", "A=FF F:S.P.C PC=0102", 7},
};

// Several rows start with AC and C set, because a missing clear would not show if they began at 0.
// P means an even number of one bits: 0Fh has four and sets it, 1Fh has five and does not.
const ExecCase kLogic[] = {
    {"ANA B", "0100: A0", "A=FF B=0F F:AC.C", "A=0F F:P PC=0101", 4},
    {"ANA C to zero", "0100: A1", "A=F0 C=0F F:AC.C", "A=00 F:Z.P PC=0101", 4},
    {"ANA M", "0100: A6", "A=80 HL=2000 [2000]=FF", "A=80 F:S PC=0101", 7},
    {"ANA A", "0100: A7", "A=81 F:C", "A=81 F:S.P PC=0101", 4},
    {"ANI 0F", "0100: E6 0F", "A=3C F:AC", "A=0C F:P PC=0102", 7},
    {"XRA A", "0100: AF", "A=FF F:AC.C", "A=00 F:Z.P PC=0101", 4},
    {"XRA B", "0100: A8", "A=7F B=FF", "A=80 F:S PC=0101", 4},
    {"XRA M", "0100: AE", "A=0F HL=2000 [2000]=10 F:C", "A=1F F:- PC=0101", 7},
    {"XRI FF", "0100: EE FF", "A=0F", "A=F0 F:S.P PC=0102", 7},
    {"ORA B", "0100: B0", "A=00 B=00 F:AC.C", "A=00 F:Z.P PC=0101", 4},
    {"ORA C", "0100: B1", "A=80 C=7F", "A=FF F:S.P PC=0101", 4},
    {"ORA M", "0100: B6", "A=10 HL=2000 [2000]=0F F:AC", "A=1F F:- PC=0101", 7},
    {"ORI 01", "0100: F6 01", "A=00 F:C", "A=01 F:- PC=0102", 7},
};

// The after texts leave out A, so run_case demands the old A and catches a compare that stores its
// difference. The flags are those of SUB: 0Fh - 10h is FFh, which gives S, P and C, and AC as F is
// not above F.
const ExecCase kCompare[] = {
    {"CMP B equal", "0100: B8", "A=10 B=10 F:C", "F:Z.AC.P PC=0101", 4},
    {"CMP C below", "0100: B9", "A=0F C=10", "F:S.AC.P.C PC=0101", 4},
    {"CMP D above", "0100: BA", "A=80 D=01", "F:- PC=0101", 4},
    {"CMP M", "0100: BE", "A=FF HL=2000 [2000]=00", "F:S.AC.P PC=0101", 7},
    {"CMP A", "0100: BF", "A=5A", "F:Z.AC.P PC=0101", 4},
    {"CPI 01 on 00", "0100: FE 01", "A=00", "F:S.P.C PC=0102", 7},
};

// C is left alone, and AC is set when the low digit wraps but otherwise keeps its old value
// instead of being cleared: 0Fh to 10h sets it, and 10h to 11h leaves it set. For DCR a wrap is a
// borrow, so 10h to 0Fh sets AC, the opposite of SUB on the same values.
const ExecCase kIncDec[] = {
    {"INR B 0F wraps the nibble", "0100: 04", "B=0F F:C", "B=10 F:AC.C PC=0101", 5},
    {"INR C 10 keeps AC", "0100: 0C", "C=10 F:AC", "C=11 F:AC.P PC=0101", 5},
    {"INR D FF", "0100: 14", "D=FF", "D=00 F:Z.AC.P PC=0101", 5},
    {"INR E 7F", "0100: 1C", "E=7F", "E=80 F:S.AC PC=0101", 5},
    {"INR H 00", "0100: 24", "H=00", "H=01 F:- PC=0101", 5},
    {"INR L 41", "0100: 2C", "L=41 F:Z", "L=42 F:P PC=0101", 5},
    {"INR M 0F", "0100: 34", "HL=2000 [2000]=0F", "[2000]=10 F:AC PC=0101", 10},
    {"INR A FE", "0100: 3C", "A=FE F:Z", "A=FF F:S.P PC=0101", 5},
    {"DCR B 10 wraps the nibble", "0100: 05", "B=10", "B=0F F:AC.P PC=0101", 5},
    {"DCR C 00", "0100: 0D", "C=00", "C=FF F:S.AC.P PC=0101", 5},
    {"DCR D 01", "0100: 15", "D=01", "D=00 F:Z.P PC=0101", 5},
    {"DCR E 80", "0100: 1D", "E=80", "E=7F F:AC PC=0101", 5},
    {"DCR H keeps AC", "0100: 25", "H=02 F:AC", "H=01 F:AC PC=0101", 5},
    {"DCR L keeps C", "0100: 2D", "L=03 F:C", "L=02 F:C PC=0101", 5},
    {"DCR M 10", "0100: 35", "HL=2000 [2000]=10", "[2000]=0F F:AC.P PC=0101", 10},
    {"DCR A 01", "0100: 3D", "A=01 F:C", "A=00 F:Z.P.C PC=0101", 5},
    {"INR 0F then INR 10 keeps AC", "0100: 3C 3C", "A=0F", "A=11 F:AC.P PC=0102", 10, 2},
};

// C is the one flag these change. 8000h + 8000h is 10000h: HL keeps 0000h and the lost bit becomes
// C, while Z is as before. RLC copies bit 7 to both C and bit 0 (80h gives 01h); RAL puts the old
// CY into bit 0 (01h with CY gives 03h).
const ExecCase kDadRotateCarry[] = {
    {"DAD H of 8000", "0100: 29", "HL=8000 F:S.Z", "HL=0000 F:S.Z.C PC=0101", 10},
    {"DAD B clears C", "0100: 09", "HL=0001 BC=0001 F:C", "HL=0002 F:- PC=0101", 10},
    {"DAD D wraps", "0100: 19", "HL=FFFF DE=0001", "HL=0000 F:C PC=0101", 10},
    {"DAD SP", "0100: 39", "HL=1000 SP=2345 F:P.C", "HL=3345 F:P PC=0101", 10},
    {"RLC", "0100: 07", "A=80 F:Z", "A=01 F:Z.C PC=0101", 4},
    {"RLC without carry out", "0100: 07", "A=41 F:C", "A=82 F:- PC=0101", 4},
    {"RRC", "0100: 0F", "A=01", "A=80 F:C PC=0101", 4},
    {"RAL", "0100: 17", "A=80", "A=00 F:C PC=0101", 4},
    {"RAL brings CY in", "0100: 17", "A=01 F:C", "A=03 F:- PC=0101", 4},
    {"RAR", "0100: 1F", "A=01", "A=00 F:C PC=0101", 4},
    {"RAR brings CY in", "0100: 1F", "A=00 F:C", "A=80 F:- PC=0101", 4},
    {"STC", "0100: 37", "F:Z", "F:Z.C PC=0101", 4},
    {"CMC clears", "0100: 3F", "F:C", "F:- PC=0101", 4},
    {"CMC sets", "0100: 3F", "F:Z", "F:Z.C PC=0101", 4},
};

// DAA acts only right after INR A, ADD, ADC, ADI, ACI (PCHL is not recorded).
const ExecCase kDaa[] = {
    {"ADI 01 on 99, DAA", "0100: C6 01 27", "A=99", "A=00 F:Z.AC.P.C PC=0103", 11, 2},
    {"SUI 01, DAA changes nothing", "0100: D6 01 27", "A=10", "A=0F F:P PC=0103", 11, 2},
    {"ADD B, PCHL, DAA adjusts as after ADD", "0100: 80 E9 27", "A=08 B=08 HL=0102", "A=16 F:AC PC=0103", 13, 3},
    {"INR A, DAA", "0100: 3C 27", "A=09", "A=10 F:AC PC=0102", 9, 2},
    {"DAA before any addition", "0100: 27", "A=0A F:AC", "PC=0101", 4},
    {"ADD 50+50, DAA", "0100: 87 27", "A=50", "A=00 F:Z.P.C PC=0102", 8, 2},
    {"ADD 90+90, DAA", "0100: 87 27", "A=90", "A=80 F:S.C PC=0102", 8, 2},
    {"ADC 45+45, DAA", "0100: 8F 27", "A=45", "A=90 F:S.AC.P PC=0102", 8, 2},
    {"ACI 01 with CY on 09, DAA", "0100: CE 01 27", "A=09 F:C", "A=11 F:AC.P PC=0103", 11, 2},
    {"MOV after ADD: DAA does not act", "0100: 80 78 27", "A=08 B=08", "A=08 F:AC PC=0103", 13, 3},
};

// Each row gets a new Machine inside run_case, so nothing carries over and the order of rows does
// not matter. A failed ASSERT there leaves only that call, so later rows still run.
void run_all(const ExecCase* begin, const ExecCase* end) {
    for (const ExecCase* c = begin; c != end; ++c) run_case(*c, CpuModel::kit);
}

// Needs the array itself, not a pointer to it: the bounds come from its type, so an added row is
// run without a count to update.
#define RUN_TABLE(t) run_all(std::begin(t), std::end(t))

TEST(ExecutorFlags, Add) { RUN_TABLE(kAdd); }
TEST(ExecutorFlags, AddWithCarry) { RUN_TABLE(kAdc); }
TEST(ExecutorFlags, Subtract) { RUN_TABLE(kSub); }
TEST(ExecutorFlags, SubtractWithBorrow) { RUN_TABLE(kSbb); }
TEST(ExecutorFlags, Logic) { RUN_TABLE(kLogic); }
TEST(ExecutorFlags, Compare) { RUN_TABLE(kCompare); }
TEST(ExecutorFlags, IncrementDecrement) { RUN_TABLE(kIncDec); }
TEST(ExecutorFlags, DadRotatesCarry) { RUN_TABLE(kDadRotateCarry); }
// The adjustment adds 06h for the low digit and 60h for the high one: 45h + 45h is 8Ah, then 90h.
// With MOV in between, A is 08h with AC still set; 06h added there would give 0Eh, so the expected
// 08h proves that DAA looked at the previous opcode.
TEST(ExecutorFlags, DecimalAdjust) { RUN_TABLE(kDaa); }

}  // namespace
