// Every opcode: length, disassembly text and state count, against tables
// typed here from the instruction set's opcode map and state counts (not
// taken from the code's own tables).
#include <gtest/gtest.h>

#include <string>

#include "emu/disassembler.h"
#include "emu/executor.h"

namespace {

// clang-format off
// Opcode map: `b` marks a byte operand, `w` a word operand.
const char* const kMap[256] = {
//  x0          x1          x2          x3          x4          x5          x6          x7          x8          x9          xA          xB          xC          xD          xE          xF
    "NOP",      "LXI B,w",  "STAX B",   "INX B",    "INR B",    "DCR B",    "MVI B,b",  "RLC",      "????",     "DAD B",    "LDAX B",   "DCX B",    "INR C",    "DCR C",    "MVI C,b",  "RRC",      // 0x
    "????",     "LXI D,w",  "STAX D",   "INX D",    "INR D",    "DCR D",    "MVI D,b",  "RAL",      "????",     "DAD D",    "LDAX D",   "DCX D",    "INR E",    "DCR E",    "MVI E,b",  "RAR",      // 1x
    "????",     "LXI H,w",  "SHLD w",   "INX H",    "INR H",    "DCR H",    "MVI H,b",  "DAA",      "????",     "DAD H",    "LHLD w",   "DCX H",    "INR L",    "DCR L",    "MVI L,b",  "CMA",      // 2x
    "????",     "LXI SP,w", "STA w",    "INX SP",   "INR M",    "DCR M",    "MVI M,b",  "STC",      "????",     "DAD SP",   "LDA w",    "DCX SP",   "INR A",    "DCR A",    "MVI A,b",  "CMC",      // 3x
    "MOV B,B",  "MOV B,C",  "MOV B,D",  "MOV B,E",  "MOV B,H",  "MOV B,L",  "MOV B,M",  "MOV B,A",  "MOV C,B",  "MOV C,C",  "MOV C,D",  "MOV C,E",  "MOV C,H",  "MOV C,L",  "MOV C,M",  "MOV C,A",  // 4x
    "MOV D,B",  "MOV D,C",  "MOV D,D",  "MOV D,E",  "MOV D,H",  "MOV D,L",  "MOV D,M",  "MOV D,A",  "MOV E,B",  "MOV E,C",  "MOV E,D",  "MOV E,E",  "MOV E,H",  "MOV E,L",  "MOV E,M",  "MOV E,A",  // 5x
    "MOV H,B",  "MOV H,C",  "MOV H,D",  "MOV H,E",  "MOV H,H",  "MOV H,L",  "MOV H,M",  "MOV H,A",  "MOV L,B",  "MOV L,C",  "MOV L,D",  "MOV L,E",  "MOV L,H",  "MOV L,L",  "MOV L,M",  "MOV L,A",  // 6x
    "MOV M,B",  "MOV M,C",  "MOV M,D",  "MOV M,E",  "MOV M,H",  "MOV M,L",  "HLT",      "MOV M,A",  "MOV A,B",  "MOV A,C",  "MOV A,D",  "MOV A,E",  "MOV A,H",  "MOV A,L",  "MOV A,M",  "MOV A,A",  // 7x
    "ADD B",    "ADD C",    "ADD D",    "ADD E",    "ADD H",    "ADD L",    "ADD M",    "ADD A",    "ADC B",    "ADC C",    "ADC D",    "ADC E",    "ADC H",    "ADC L",    "ADC M",    "ADC A",    // 8x
    "SUB B",    "SUB C",    "SUB D",    "SUB E",    "SUB H",    "SUB L",    "SUB M",    "SUB A",    "SBB B",    "SBB C",    "SBB D",    "SBB E",    "SBB H",    "SBB L",    "SBB M",    "SBB A",    // 9x
    "ANA B",    "ANA C",    "ANA D",    "ANA E",    "ANA H",    "ANA L",    "ANA M",    "ANA A",    "XRA B",    "XRA C",    "XRA D",    "XRA E",    "XRA H",    "XRA L",    "XRA M",    "XRA A",    // Ax
    "ORA B",    "ORA C",    "ORA D",    "ORA E",    "ORA H",    "ORA L",    "ORA M",    "ORA A",    "CMP B",    "CMP C",    "CMP D",    "CMP E",    "CMP H",    "CMP L",    "CMP M",    "CMP A",    // Bx
    "RNZ",      "POP B",    "JNZ w",    "JMP w",    "CNZ w",    "PUSH B",   "ADI b",    "RST 0",    "RZ",       "RET",      "JZ w",     "????",     "CZ w",     "CALL w",   "ACI b",    "RST 1",    // Cx
    "RNC",      "POP D",    "JNC w",    "OUT b",    "CNC w",    "PUSH D",   "SUI b",    "RST 2",    "RC",       "????",     "JC w",     "IN b",     "CC w",     "????",     "SBI b",    "RST 3",    // Dx
    "RPO",      "POP H",    "JPO w",    "XTHL",     "CPO w",    "PUSH H",   "ANI b",    "RST 4",    "RPE",      "PCHL",     "JPE w",    "XCHG",     "CPE w",    "????",     "XRI b",    "RST 5",    // Ex
    "RP",       "POP PSW",  "JP w",     "DI",       "CP w",     "PUSH PSW", "ORI b",    "RST 6",    "RM",       "SPHL",     "JM w",     "EI",       "CM w",     "????",     "CPI b",    "RST 7",    // Fx
};

// 8080 state counts; a conditional return or call counts as taken here
// (not taken: Rcc 5, Ccc 11; Jcc 10 either way). Unassigned opcodes: 0.
const int kStates[256] = {
//   0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
     4, 10,  7,  5,  5,  5,  7,  4,  0, 10,  7,  5,  5,  5,  7,  4,  // 0x
     0, 10,  7,  5,  5,  5,  7,  4,  0, 10,  7,  5,  5,  5,  7,  4,  // 1x
     0, 10, 16,  5,  5,  5,  7,  4,  0, 10, 16,  5,  5,  5,  7,  4,  // 2x
     0, 10, 13,  5, 10, 10, 10,  4,  0, 10, 13,  5,  5,  5,  7,  4,  // 3x
     5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,  // 4x
     5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,  // 5x
     5,  5,  5,  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  7,  5,  // 6x
     7,  7,  7,  7,  7,  7,  7,  7,  5,  5,  5,  5,  5,  5,  7,  5,  // 7x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 8x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 9x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // Ax
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // Bx
    11, 10, 10, 10, 17, 11,  7, 11, 11, 10, 10,  0, 17, 17,  7, 11,  // Cx
    11, 10, 10, 10, 17, 11,  7, 11, 11,  0, 10, 10, 17,  0,  7, 11,  // Dx
    11, 10, 10, 18, 17, 11,  7, 11, 11,  5, 10,  4, 17,  0,  7, 11,  // Ex
    11, 10, 10,  4, 17, 11,  7, 11, 11,  5, 10,  4, 17,  0,  7, 11,  // Fx
};
// clang-format on

int map_length(const std::string& cell) {
    // A lower-case w counts as an operand only as the last character after a comma or blank, as in
    // "LXI B,w" or "JMP w". The look at the character before it relies on cells of at least two
    // characters, which the shortest ones, such as "EI" and "RP", just meet.
    if (cell.back() == 'w' && (cell[cell.size() - 2] == ',' || cell[cell.size() - 2] == ' ')) return 3;
    // Case matters: "MVI B,b" ends in the byte marker and gives 2, while "MOV A,B" ends in
    // register B and gives 1.
    if (cell.back() == 'b' && (cell[cell.size() - 2] == ',' || cell[cell.size() - 2] == ' ')) return 2;
    return 1;
}

// The text rule: bare mnemonic without operands; otherwise the mnemonic in a
// field of 5, operands joined by ", ", the value as 2 or 4 uppercase digits.
std::string map_text(const std::string& cell, const char* byte_digits, const char* word_digits) {
    const auto space = cell.find(' ');
    if (space == std::string::npos) return cell;
    std::string text = cell.substr(0, space);
    // Pads the mnemonic so that operands start at column 5: "JMP" gets two blanks and "CALL" one.
    // A mnemonic of more than five letters would be cut here; those with operands in the map have
    // at most four.
    text.resize(5, ' ');
    std::string ops = cell.substr(space + 1);
    // Copies the operands one character at a time. For "MVI B,b" with the digits A4 the upper-case
    // B is copied, the comma becomes ", " and the final b becomes A4, giving "MVI  B, A4".
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == ',') text += ", ";
        else if (ops[i] == 'b' && i + 1 == ops.size()) text += byte_digits;
        else if (ops[i] == 'w' && i + 1 == ops.size()) text += word_digits;
        else text += ops[i];
    }
    return text;
}

bool unassigned(int op) { return std::string(kMap[op]) == "????"; }

// The expected length comes from the map cell alone and is then asked of each function that
// reports one: the length lookup, the info entry, the disassembler's next address and
// next_instruction. They must agree, or a listing would lose step with the code it shows.
TEST(OpcodeTable, LengthAndText) {
    EmulatedMemory m;
    memory_create(m);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        const int len = map_length(kMap[op]);
        const auto o = static_cast<uint8_t>(op);
        EXPECT_EQ(instruction_length(o), len);
        EXPECT_EQ(instruction_info(o).length, len);
        EXPECT_EQ(instruction_info(o).operand, len == 1   ? OperandKind::none
                                               : len == 2 ? OperandKind::byte
                                                          : OperandKind::word);
        EXPECT_LE(std::string(instruction_info(o).text).size(), 9u);

        write_byte(m, 0x4000, op);
        // The two operand bytes differ, so a swapped word would show: A4h comes first and is the
        // low byte, which makes the word 0BA4. The values also test the leading zero and the
        // upper-case digits.
        write_byte(m, 0x4001, 0xA4);
        write_byte(m, 0x4002, 0x0B);
        const Disassembly d = disassemble(m, 0x4000);
        EXPECT_EQ(std::string(d.text), map_text(kMap[op], "A4", "0BA4"));
        EXPECT_EQ(d.next, 0x4000 + len);
        EXPECT_EQ(next_instruction(m, 0x4000), 0x4000 + len);
    }
    memory_destroy(m);
}

// The exact model decodes the unassigned opcodes as these.
int exact_twin(int op) {
    if (!unassigned(op)) return op;
    return op == 0xCB ? 0xC3 : op == 0xD9 ? 0xC9 : (op == 0xDD || op == 0xED || op == 0xFD) ? 0xCD : 0x00;
}

// Conditions of Jcc/Ccc/Rcc by bits 5-3: NZ Z NC C PO PE P M. With no flag
// set the even ones hold, with all set the odd ones.
TEST(OpcodeTable, StatesAndClose) {
    for (const CpuModel model : {CpuModel::kit, CpuModel::exact}) {
        // 2Ah has S, Z, AC, P and C clear but the unused bits 5 and 3 set; FFh has every bit set.
        // Between them each condition is met once and refused once, and both give the executor
        // unused bits that it has to clear.
        for (const uint8_t f : {uint8_t{0x2A}, uint8_t{0xFF}}) {
            for (int op = 0; op < 256; ++op) {
                SCOPED_TRACE(testing::Message() << "opcode " << op << " F " << int{f} << " model " << int(model));
                const bool exact = model == CpuModel::exact;
                const int acts_as = exact ? exact_twin(op) : op;
                MachineState s;
                EmulatedMemory m;
                // Memory is made anew for each opcode, so bytes that one instruction stores or
                // pushes cannot affect the next.
                memory_create(m);
                s.PC = 0x4000;
                // Stack, HL, code and the operand address 5000h lie far apart, so a wrong PC or SP
                // can be traced to its source.
                s.SP = 0x3000;
                s.H = 0x20, s.L = 0x00;
                s.F = f;
                // A marker that shows whether the executor recorded the opcode; the kit's PCHL is
                // expected to leave it in place.
                s.last_opcode = 0x5A;
                write_byte(m, 0x4000, op);
                write_byte(m, 0x4001, 0x00);
                write_byte(m, 0x4002, 0x50);
                execute_instruction(s, m, model);

                // Picks Rcc, Jcc and Ccc by their low three bits 0, 2 and 4. Testing op instead of
                // acts_as makes no difference, since the unassigned opcodes from C0h up and their
                // twins end in 1, 3 or 5.
                const bool conditional = (op & 0xC0) == 0xC0 && ((op & 7) == 0 || (op & 7) == 2 || (op & 7) == 4);
                // Bit 3 of the opcode tells whether the condition wants its flag set. JZ (CAh) has
                // it set and so holds under FFh; JNZ (C2h) has it clear and holds under 2Ah.
                const bool holds = (((op >> 3) & 1) == 1) == (f == 0xFF);
                int states = kStates[acts_as];
                // The table gives the taken counts, so a refused condition needs its own: RNZ
                // drops from 11 to 5 and CNZ from 17 to 11, while JNZ stays at 10.
                if (conditional && !holds) states = (op & 7) == 0 ? 5 : (op & 7) == 4 ? 11 : 10;
                EXPECT_EQ(s.cycle_count, static_cast<uint32_t>(states));

                // In the kit's model PCHL changes neither F nor last_opcode, though its 5 states
                // were still counted by the check above. PC takes HL, 2000h.
                if (op == 0xE9 && !exact) {  // the kit's PCHL
                    EXPECT_EQ(s.F, f);
                    EXPECT_EQ(s.last_opcode, 0x5A);
                    EXPECT_EQ(s.PC, 0x2000);
                } else {
                    // Bits 5 and 3 must read 0 and bit 1 must read 1 after the instruction,
                    // whichever F it started with. This also binds POP PSW, which loads F from the
                    // stack.
                    EXPECT_EQ(s.F & 0x2A, 0x02);
                    // The opcode is recorded as fetched, not as its twin: after CBh in the exact
                    // model this is CBh, not C3h.
                    EXPECT_EQ(s.last_opcode, op);
                }
                const int t = acts_as;
                // Instructions that can set PC to something other than the next address:
                // conditional returns, jumps and calls, restarts, and the four listed singly. HLT
                // is not among them and is handled below.
                const bool transfer =
                    (t & 0xC0) == 0xC0 && ((t & 7) == 0 || (t & 7) == 2 || (t & 7) == 4 || (t & 7) == 7 || t == 0xC3 ||
                                           t == 0xC9 || t == 0xCD || t == 0xE9);
                // PC stays on the instruction itself for HLT in both models, and for an unassigned
                // opcode in the kit's model. In the exact model acts_as is never unassigned.
                if (unassigned(acts_as) || op == 0x76) {
                    EXPECT_EQ(s.PC, 0x4000);
                } else if (!transfer || (conditional && !holds)) {
                    // The length is that of the instruction acted out. A refused JNZ must still
                    // step over its operand and reach 4003h.
                    EXPECT_EQ(s.PC, 0x4000 + map_length(kMap[acts_as]));
                } else if (t == 0xCD || ((t & 0xC7) == 0xC4 && holds) || (t & 0xC7) == 0xC7) {
                    // Calls and restarts: kit pushes the instruction's address, exact the next.
                    const int pushed = read_byte(m, 0x2FFE) | read_byte(m, 0x2FFF) << 8;
                    // A push moves SP from 3000h to 2FFEh, with the low byte at the lower address.
                    // The kit's restarts push nothing, so SP stays at 3000h and the pushed word is
                    // not checked for them.
                    EXPECT_EQ(s.SP, (t & 7) == 7 && !exact ? 0x3000 : 0x2FFE);
                    if (exact) {
                        // The return address depends on the length: 4003h for a call, 4001h for a
                        // restart.
                        EXPECT_EQ(pushed, 0x4000 + map_length(kMap[t]));
                    } else if ((t & 7) != 7) {
                        EXPECT_EQ(pushed, 0x4000);
                    }
                }
                memory_destroy(m);
            }
        }
    }
}

// The expected texts are written out in full here, so this test does not lean on map_text and
// would still catch a mistake made both there and in the disassembler.
TEST(Disassembler, TextRuleExamples) {
    EmulatedMemory m;
    memory_create(m);
    struct Row {
        uint8_t bytes[3];
        const char* text;
    };
    // Words are stored low byte first, so 21h 34h 12h reads as 1234. The unassigned CBh and DDh
    // are followed by operand-like bytes that must not appear in the text.
    const Row rows[] = {
        {{0x21, 0x34, 0x12}, "LXI  H, 1234"},
        {{0x31, 0xCD, 0xAB}, "LXI  SP, ABCD"},
        {{0x06, 0x0A, 0}, "MVI  B, 0A"},
        {{0xC6, 0x0A, 0}, "ADI  0A"},
        {{0xC3, 0x00, 0x01}, "JMP  0100"},
        {{0xCD, 0x05, 0x00}, "CALL 0005"},
        {{0xDB, 0x80, 0}, "IN   80"},
        {{0xD3, 0x83, 0}, "OUT  83"},
        {{0x2A, 0xFF, 0xFF}, "LHLD FFFF"},
        {{0x78, 0, 0}, "MOV  A, B"},
        {{0x0A, 0, 0}, "LDAX B"},
        {{0x39, 0, 0}, "DAD  SP"},
        {{0xF5, 0, 0}, "PUSH PSW"},
        {{0xF1, 0, 0}, "POP  PSW"},
        {{0xFF, 0, 0}, "RST  7"},
        {{0x00, 0, 0}, "NOP"},
        {{0xE9, 0, 0}, "PCHL"},
        {{0xCB, 0x34, 0x12}, "????"},
        {{0xDD, 0x34, 0x12}, "????"},
        {{0x08, 0, 0}, "????"},
    };
    for (const Row& r : rows) {
        // All three bytes are written for each row, so none is left over from the row before.
        for (int i = 0; i < 3; ++i) write_byte(m, static_cast<uint16_t>(0x0100 + i), r.bytes[i]);
        EXPECT_STREQ(disassemble(m, 0x0100).text, r.text);
    }
    memory_destroy(m);
}

}  // namespace
