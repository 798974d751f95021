/*
 * Runs single instructions and short programs through execute_instruction in the kit model and
 * checks the state they leave. The two tables go through run_case, which places the code, applies
 * the before text, takes a snapshot, steps, and compares the registers and all 64 KiB; an after
 * text therefore needs just PC and what changes, and a stray write fails the row. The last three
 * tests drive the executor directly, because run_case does not compare last_opcode, expects the
 * cycle count to equal the row's own total, and creates the memory for each row.
 */
#include "emu/executor.h"

#include <gtest/gtest.h>

#include "emu/tests/exec_case.h"

namespace {

// Transfers, stack, jumps, calls, ports: no flags computed.
const ExecCase kTransfers[] = {
    {"NOP", "0100: 00", "", "PC=0101", 4},
    {"LXI B", "0100: 01 34 12", "", "BC=1234 PC=0103", 10},
    {"LXI D", "0100: 11 34 12", "", "DE=1234 PC=0103", 10},
    {"LXI H", "0100: 21 34 12", "", "HL=1234 PC=0103", 10},
    {"LXI SP", "0100: 31 34 12", "", "SP=1234 PC=0103", 10},
    {"STAX B", "0100: 02", "A=5A BC=2000", "[2000]=5A PC=0101", 7},
    {"STAX D", "0100: 12", "A=5A DE=2001", "[2001]=5A PC=0101", 7},
    {"LDAX B", "0100: 0A", "BC=2000 [2000]=77", "A=77 PC=0101", 7},
    {"LDAX D", "0100: 1A", "DE=2000 [2000]=77", "A=77 PC=0101", 7},
    {"SHLD", "0100: 22 00 20", "HL=1234", "[2000]=34 [2001]=12 PC=0103", 16},
    {"SHLD at FFFF wraps", "0100: 22 FF FF", "HL=1234", "[FFFF]=34 [0000]=12 PC=0103", 16},
    {"LHLD", "0100: 2A 00 20", "[2000]=34 [2001]=12", "HL=1234 PC=0103", 16},
    {"LHLD at FFFF wraps", "0100: 2A FF FF", "[FFFF]=34 [0000]=12", "HL=1234 PC=0103", 16},
    {"STA", "0100: 32 00 20", "A=99", "[2000]=99 PC=0103", 13},
    {"LDA", "0100: 3A 00 20", "[2000]=99", "A=99 PC=0103", 13},
    {"INX B carries into B", "0100: 03", "BC=00FF F:Z.C", "BC=0100 PC=0101", 5},
    {"INX D", "0100: 13", "DE=1234", "DE=1235 PC=0101", 5},
    {"INX H wraps, flags kept", "0100: 23", "HL=FFFF F:S.AC", "HL=0000 PC=0101", 5},
    {"INX SP wraps", "0100: 33", "SP=FFFF", "SP=0000 PC=0101", 5},
    {"DCX B wraps", "0100: 0B", "BC=0000", "BC=FFFF PC=0101", 5},
    {"DCX D borrows from D", "0100: 1B", "DE=0100 F:Z", "DE=00FF PC=0101", 5},
    {"DCX H", "0100: 2B", "HL=1000", "HL=0FFF PC=0101", 5},
    {"DCX SP wraps", "0100: 3B", "SP=0000", "SP=FFFF PC=0101", 5},
    {"MVI B", "0100: 06 42", "", "B=42 PC=0102", 7},
    {"MVI C", "0100: 0E 42", "", "C=42 PC=0102", 7},
    {"MVI D", "0100: 16 42", "", "D=42 PC=0102", 7},
    {"MVI E", "0100: 1E 42", "", "E=42 PC=0102", 7},
    {"MVI H", "0100: 26 42", "", "H=42 PC=0102", 7},
    {"MVI L", "0100: 2E 42", "", "L=42 PC=0102", 7},
    {"MVI M", "0100: 36 42", "HL=2000", "[2000]=42 PC=0102", 10},
    {"MVI A", "0100: 3E 42", "", "A=42 PC=0102", 7},
    {"MOV B,C", "0100: 41", "C=11", "B=11 PC=0101", 5},
    {"MOV D,E", "0100: 53", "E=22", "D=22 PC=0101", 5},
    {"MOV L,H", "0100: 6C", "H=33", "L=33 PC=0101", 5},
    {"MOV E,A", "0100: 5F", "A=44", "E=44 PC=0101", 5},
    {"MOV A,M", "0100: 7E", "HL=2000 [2000]=33", "A=33 PC=0101", 7},
    {"MOV H,M", "0100: 66", "HL=2000 [2000]=30", "H=30 PC=0101", 7},
    {"MOV M,A", "0100: 77", "A=44 HL=2000", "[2000]=44 PC=0101", 7},
    {"MOV M,L", "0100: 75", "HL=2000", "[2000]=00 PC=0101", 7},
    {"MOV keeps flags, F normalised", "0100: 78", "B=01 F=FF", "A=01 F=D7 PC=0101", 5},
    {"NOP clears bits 5 and 3, sets bit 1", "0100: 00", "F=28", "F=02 PC=0101", 4},
    {"CMA", "0100: 2F", "A=55 F:Z.C", "A=AA PC=0101", 4},
    {"XCHG", "0100: EB", "DE=1234 HL=5678", "DE=5678 HL=1234 PC=0101", 4},
    {"SPHL", "0100: F9", "HL=1234", "SP=1234 PC=0101", 5},
    {"PCHL leaves F as it is", "0100: E9", "HL=1234 F=FF", "PC=1234 F=FF", 5},
    {"XTHL", "0100: E3", "HL=1234 SP=2000 [2000]=78 [2001]=56", "HL=5678 [2000]=34 [2001]=12 PC=0101", 18},
    {"XTHL at FFFF wraps", "0100: E3", "HL=1234 SP=FFFF [FFFF]=78 [0000]=56", "HL=5678 [FFFF]=34 [0000]=12 PC=0101",
     18},
    {"JMP", "0100: C3 00 20", "", "PC=2000", 10},
    {"JMP to itself", "0100: C3 00 01", "", "PC=0100", 10},
    {"JNZ taken", "0100: C2 00 20", "F:-", "PC=2000", 10},
    {"JNZ not taken", "0100: C2 00 20", "F:Z", "PC=0103", 10},
    {"JZ taken", "0100: CA 00 20", "F:Z", "PC=2000", 10},
    {"JZ not taken", "0100: CA 00 20", "F:-", "PC=0103", 10},
    {"JNC taken", "0100: D2 00 20", "F:-", "PC=2000", 10},
    {"JNC not taken", "0100: D2 00 20", "F:C", "PC=0103", 10},
    {"JC taken", "0100: DA 00 20", "F:C", "PC=2000", 10},
    {"JC not taken", "0100: DA 00 20", "F:-", "PC=0103", 10},
    {"JPO taken", "0100: E2 00 20", "F:-", "PC=2000", 10},
    {"JPO not taken", "0100: E2 00 20", "F:P", "PC=0103", 10},
    {"JPE taken", "0100: EA 00 20", "F:P", "PC=2000", 10},
    {"JPE not taken", "0100: EA 00 20", "F:-", "PC=0103", 10},
    {"JP taken", "0100: F2 00 20", "F:-", "PC=2000", 10},
    {"JP not taken", "0100: F2 00 20", "F:S", "PC=0103", 10},
    {"JM taken", "0100: FA 00 20", "F:S", "PC=2000", 10},
    {"JM not taken", "0100: FA 00 20", "F:-", "PC=0103", 10},
    {"CALL pushes its own address", "1000: CD 00 20", "SP=3000", "SP=2FFE [2FFF]=10 [2FFE]=00 PC=2000", 17},
    {"CNZ called", "1000: C4 00 20", "SP=3000 F:-", "SP=2FFE [2FFF]=10 [2FFE]=00 PC=2000", 17},
    {"CNZ not called", "1000: C4 00 20", "SP=3000 F:Z", "PC=1003", 11},
    {"CC called", "1000: DC 00 20", "SP=3000 F:C", "SP=2FFE [2FFF]=10 [2FFE]=00 PC=2000", 17},
    {"CPE not called", "1000: EC 00 20", "SP=3000 F:-", "PC=1003", 11},
    {"CM called", "1000: FC 00 20", "SP=3000 F:S", "SP=2FFE [2FFF]=10 [2FFE]=00 PC=2000", 17},
    {"CALL at FFFE with SP 0000 wraps", "FFFE: CD 00 20", "SP=0000", "SP=FFFE [FFFF]=FF [FFFE]=FE PC=2000", 17},
    {"RET adds 3", "0100: C9", "SP=3000 [3000]=00 [3001]=10", "SP=3002 PC=1003", 10},
    {"RET wraps the return address", "0100: C9", "SP=FFFF [FFFF]=FE [0000]=FF", "SP=0001 PC=0001", 10},
    {"RP with S=0 returns", "0100: F0", "SP=3000 [3000]=00 [3001]=10 F:-", "SP=3002 PC=1003", 11},
    {"RM with S=0 does not", "0100: F8", "SP=3000 F:-", "PC=0101", 5},
    {"RM with S=1 returns", "0100: F8", "SP=3000 [3000]=00 [3001]=10 F:S", "SP=3002 PC=1003", 11},
    {"RZ returns", "0100: C8", "SP=3000 [3000]=00 [3001]=10 F:Z", "SP=3002 PC=1003", 11},
    {"RNZ with Z=1 does not", "0100: C0", "SP=3000 F:Z", "PC=0101", 5},
    {"RC returns", "0100: D8", "SP=3000 [3000]=00 [3001]=10 F:C", "SP=3002 PC=1003", 11},
    {"RNC with C=1 does not", "0100: D0", "SP=3000 F:C", "PC=0101", 5},
    {"RPE returns", "0100: E8", "SP=3000 [3000]=00 [3001]=10 F:P", "SP=3002 PC=1003", 11},
    {"RPO with P=1 does not", "0100: E0", "SP=3000 F:P", "PC=0101", 5},
    {"RST 0", "0100: C7", "SP=3000", "PC=0000", 11},
    {"RST 1", "0100: CF", "SP=3000", "PC=0008", 11},
    {"RST 2", "0100: D7", "SP=3000", "PC=0010", 11},
    {"RST 3", "0100: DF", "SP=3000", "PC=0018", 11},
    {"RST 4", "0100: E7", "SP=3000", "PC=0020", 11},
    {"RST 5", "0100: EF", "SP=3000", "PC=0028", 11},
    {"RST 6", "0100: F7", "SP=3000", "PC=0030", 11},
    {"RST 7 pushes nothing", "0100: FF", "SP=3000", "PC=0038", 11},
    {"PUSH B", "0100: C5", "BC=1234 SP=3000", "SP=2FFE [2FFF]=12 [2FFE]=34 PC=0101", 11},
    {"PUSH D", "0100: D5", "DE=1234 SP=3000", "SP=2FFE [2FFF]=12 [2FFE]=34 PC=0101", 11},
    {"PUSH H", "0100: E5", "HL=1234 SP=3000", "SP=2FFE [2FFF]=12 [2FFE]=34 PC=0101", 11},
    {"PUSH PSW: A high, F low", "0100: F5", "A=12 F:Z.C SP=3000", "SP=2FFE [2FFF]=12 [2FFE]=43 PC=0101", 11},
    {"PUSH wraps below 0000", "0100: C5", "BC=1234 SP=0001", "SP=FFFF [0000]=12 [FFFF]=34 PC=0101", 11},
    {"POP B", "0100: C1", "SP=3000 [3000]=34 [3001]=12", "BC=1234 SP=3002 PC=0101", 10},
    {"POP D", "0100: D1", "SP=3000 [3000]=34 [3001]=12", "DE=1234 SP=3002 PC=0101", 10},
    {"POP H", "0100: E1", "SP=3000 [3000]=34 [3001]=12", "HL=1234 SP=3002 PC=0101", 10},
    {"POP PSW of FF gives D7", "0100: F1", "SP=3000 [3000]=FF [3001]=12", "A=12 F=D7 SP=3002 PC=0101", 10},
    {"POP wraps past FFFF", "0100: D1", "SP=FFFF [FFFF]=34 [0000]=12", "DE=1234 SP=0001 PC=0101", 10},
    {"EI", "0100: FB", "", "PC=0101", 4},
    {"DI", "0100: F3", "", "PC=0101", 4},
    {"HLT stays", "0100: 76", "F=FF", "PC=0100 F=D7", 7},
    {"HLT again adds 7 each time", "0100: 76", "", "PC=0100", 21, 3},
    {"Unassigned 08 stays, no states", "0100: 08", "F=FF", "PC=0100 F=D7", 0},
    {"Unassigned CB is no jump", "0100: CB 00 20", "", "PC=0100", 0, 2},
    {"Unassigned DD is no call", "0100: DD 00 20", "SP=3000", "PC=0100", 0},
    {"Fetch wraps: MVI at FFFF", "FFFF: 3E 42", "", "A=42 PC=0001", 7},
    {"Fetch wraps: LXI at FFFF", "FFFF: 21 34 12", "", "HL=1234 PC=0002", 10},
    {"Fetch wraps: JNZ not taken at FFFE", "FFFE: C2 00 20", "F:Z", "PC=0001", 10},
    {"Fetch wraps: NOP at FFFF", "FFFF: 00", "", "PC=0000", 4},
    {"CALL then RET continues past the CALL", "1000: CD 00 20", "SP=3000 [2000]=C9",
     "SP=3000 [2FFF]=10 [2FFE]=00 PC=1003", 27, 2},
};

// The parallel interface: control word usable when (port_83 & E4h) = 80h;
// bit 4 makes port 80h an input, bit 1 port 81h.
const ExecCase kPorts[] = {
    {"OUT 83 always", "0100: D3 83", "A=9B", "P83=9B PC=0102", 10},
    {"OUT 83 90, IN 80 reads port 80", "0100: D3 83 DB 80", "A=90 P80=5A", "A=5A P83=90 PC=0104", 20, 2},
    {"OUT 83 89, IN 80 leaves A, OUT 80 stores", "0100: D3 83 DB 80 D3 80", "A=89 P80=5A", "P83=89 P80=89 PC=0106", 30,
     3},
    {"IN 80 as input", "0100: DB 80", "A=11 P83=90 P80=5A", "A=5A PC=0102", 10},
    {"IN 80 as output leaves A", "0100: DB 80", "A=11 P83=89 P80=5A", "PC=0102", 10},
    {"OUT 80 as output", "0100: D3 80", "A=77 P83=89", "P80=77 PC=0102", 10},
    {"OUT 80 as input does nothing", "0100: D3 80", "A=77 P83=90", "PC=0102", 10},
    {"IN 81 as input (82h)", "0100: DB 81", "A=11 P83=82 P81=66", "A=66 PC=0102", 10},
    {"IN 81 as output leaves A", "0100: DB 81", "A=11 P83=90 P81=66", "PC=0102", 10},
    {"OUT 81 as output", "0100: D3 81", "A=77 P83=90", "P81=77 PC=0102", 10},
    {"OUT 81 as input does nothing", "0100: D3 81", "A=77 P83=82", "PC=0102", 10},
    {"Bit 6 set: IN 80 leaves A", "0100: DB 80", "A=11 P83=D0 P80=5A", "PC=0102", 10},
    {"Bit 5 set: OUT 80 does nothing", "0100: D3 80", "A=77 P83=A9", "PC=0102", 10},
    {"Bit 2 set: OUT 81 does nothing", "0100: D3 81", "A=77 P83=84", "PC=0102", 10},
    {"Bit 7 clear: OUT 80 does nothing", "0100: D3 80", "A=77 P83=09", "PC=0102", 10},
    {"OUT 82 changes nothing", "0100: D3 82", "A=77 P83=80", "PC=0102", 10},
    {"IN 82 leaves A", "0100: DB 82", "A=11 P83=9B P80=5A P81=66", "PC=0102", 10},
    {"IN 83 leaves A", "0100: DB 83", "A=11 P83=90", "PC=0102", 10},
    {"OUT 00 changes nothing", "0100: D3 00", "A=77 P83=80", "PC=0102", 10},
};

// The call rows pin the kit's stack convention: CALL at 1000h pushes 1000h, its own address, and
// RET adds 3, the length of a CALL, to reach 1003h. Changing one without the other breaks the row
// that runs CALL then RET. RST pushes nothing, so SP stays 3000h. Stack addresses wrap at 16 bits:
// CALL at FFFEh with SP 0000h stores FFh at FFFFh and FEh at FFFEh. F loses bits 5 and 3 and has
// bit 1 set, so FFh becomes D7h, and Z with C is pushed as 40h + 01h + 02h = 43h.
TEST(Executor, Transfers) {
    // The states of a row are the total over its steps: HLT run three times expects 3 * 7 = 21,
    // while the unassigned CBh, stepped twice, expects 0 and an unmoved PC.
    for (const auto& c : kTransfers) run_case(c, CpuModel::kit);
}

// The mask E4h picks bits 7, 6, 5 and 2, of which only bit 7 may be set. 90h & E4h is 80h, so the
// word is usable: bit 4 makes port 80h an input and the clear bit 1 leaves 81h an output. D0h &
// E4h is C0h, so IN 80 leaves A alone although bit 4 is set. In the row with three instructions A
// is 89h, which makes port 80h an output; IN therefore keeps 89h in A, and OUT 80 then stores that
// same value.
TEST(Executor, Ports) {
    // The after texts of ignored OUTs name no port, so run_case requires the old port values; this
    // is what shows that nothing was stored.
    for (const auto& c : kPorts) run_case(c, CpuModel::kit);
}

// DAA decides by the last recorded opcode whether to adjust, so PCHL must leave the record of an
// earlier addition in place. The program is ADD B at 0100h and PCHL at 0101h.
TEST(Executor, LastOpcodeRecordedExceptByPchl) {
    Machine mc;
    place_code("0100: 80 E9", mc.s, mc.m);
    // HL points back at the ADD, so a jump gives PC 0100h, which falling through to 0102h could
    // not.
    mc.s.H = 0x01, mc.s.L = 0x00;
    execute_instruction(mc.s, mc.m, CpuModel::kit);
    EXPECT_EQ(mc.s.last_opcode, 0x80);
    execute_instruction(mc.s, mc.m, CpuModel::kit);  // PCHL back to 0100
    // Shows that the second step really was the PCHL; otherwise an unchanged last_opcode could
    // also mean that nothing had run.
    EXPECT_EQ(mc.s.PC, 0x0100);
    EXPECT_EQ(mc.s.last_opcode, 0x80);
}

// The cycle count is kept modulo 2^32, so code that measures a span should take the unsigned
// difference of two counts: here 2 - FFFFFFFEh is 4, the states of the NOP.
TEST(Executor, CycleCountWraps) {
    Machine mc;
    place_code("0100: 00", mc.s, mc.m);
    // Two below the wrap, so that the 4 states of one NOP cross it: two bring the count to 0 and
    // two more to 2. It is set directly because a real run would need billions of states to get
    // here.
    mc.s.cycle_count = 0xFFFFFFFE;
    execute_instruction(mc.s, mc.m, CpuModel::kit);
    EXPECT_EQ(mc.s.cycle_count, 2u);
}

// Without memory the executor must go on with what read_byte gives and must not touch the blocks,
// whose pointers are null. Every fetch then yields FFh, which is RST 7, and lands on 7 * 8 =
// 0038h.
TEST(Executor, UnavailableMemoryGoesOn) {
    MachineState s;
    // Declared bare instead of through Machine, whose constructor would call memory_create. There
    // are no blocks to give back, so memory_destroy is not called either.
    EmulatedMemory m;  // never created: unavailable
    s.PC = 0x1234;
    execute_instruction(s, m, CpuModel::kit);  // reads give FFh: RST 7
    EXPECT_EQ(s.PC, 0x0038);
    EXPECT_EQ(s.cycle_count, 11u);
    // SP and B are given values that a PUSH B could use, ready for the opcode written next.
    s.SP = 0x2000;
    s.B = 1;
    // C5h is PUSH B. Had the write landed, the next step would execute it and move PC to 0039h;
    // since it is dropped, the fetch gives FFh again and RST 7 at 0038h jumps to itself.
    write_byte(m, 0x0038, 0xC5);  // lost
    execute_instruction(s, m, CpuModel::kit);
    EXPECT_EQ(s.PC, 0x0038);
}

}  // namespace
