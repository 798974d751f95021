/*
 * Checks how a code image becomes a listing: a fixed title block, then one row for each
 * instruction with its offset, opcode byte, mnemonic and operand bytes. The row tests build the
 * bytes in memory; rows_of checks the title and cuts it off, so that they compare rows alone. The
 * opcode table is held against two other sources, one computed here from the bit fields and one
 * taken from the emulator. The remaining tests write to disk and look at the return value, the
 * console text and what is left under the output's name.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/listing_writer.h"
#include "assemble_support.h"
#include "base/cp866.h"
#include "emu/disassembler.h"
#include "emu/instruction_facts.h"

using asmtest::captured_output;
using asmtest::read_file;
using asmtest::temp_folder;

namespace {

// The title block typed out line by line, as it must be on disk.
std::string expected_title() {
    std::string t;
    t += "\r\n Ассемблер К580ВМ80, кросс-ассемблер, v 1.00b  1995.\r\n";
    t += " Листинг кодов команд.\r\n\r\n";
    t += " ────────────────────────────────────────────── \r\n\r\n";
    t += " ┌───────────────────────────────────────────────────────────────────┐\r\n";
    t += " │     Адрес        Код команды        Команда  с параметрами        │\r\n";
    t += " └─┬──────────────┬──────────────┬───────────────────────────────┬───┘\r\n";
    t += "   ↓              ↓              ↓                               ↓\r\n";
    // The literals above are UTF-8, where a box character takes three bytes; the listing holds
    // CP866, one byte a character. Without the conversion neither the comparison nor the length
    // that rows_of cuts off would fit.
    return cp866::from_utf8(t);
}

std::string listing_of(std::vector<uint8_t> image) { return listing_bytes(image.data(), uint16_t(image.size())); }

std::string rows_of(std::vector<uint8_t> image) {
    std::string s = listing_of(std::move(image));
    std::string title = expected_title();
    // A wrong title is reported but does not stop the helper. The cut below needs a listing at
    // least as long as the title, since substr throws when the start lies past the end.
    EXPECT_EQ(s.substr(0, title.size()), title);
    return s.substr(title.size());
}

TEST(ListingWriter, TitleBlockBytes) {
    std::string t = listing_of({});
    EXPECT_EQ(t, expected_title());
    // The rule under the title: a blank, 46 line characters, a blank.
    EXPECT_NE(t.find(" " + std::string(46, '\xC4') + " \r\n"), std::string::npos);
    // The arrows (byte 19h) stand under the four ┬ (C2h) of the line before.
    size_t arrows = t.rfind("\r\n", t.size() - 3) + 2;
    // Each search starts one byte before a known CR LF, so it finds the line end before that one,
    // and adding 2 gives the first byte of a line. In CP866 a byte is a column, so the loop can
    // compare by index; it stops before the arrow line's own CR LF.
    size_t corners = t.rfind("\r\n", arrows - 3) + 2;
    for (size_t i = 0; arrows + i + 2 < t.size(); ++i)
        EXPECT_EQ(t[arrows + i] == '\x19', t[corners + i] == '\xC2') << "column " << i;
}

struct row_case {
    const char* what;
    std::vector<uint8_t> image;
    const char* rows;
};

TEST(ListingWriter, Rows) {
    // Operand bytes are shown in memory order, low byte first: C3 34 12 gives JMP 34 12. The
    // offset grows by the instruction's length: after 7E at 0000, the three-byte 31 at 0001 puts
    // FF at 0004. The listing sees bytes, not the source, so db 0c3h and two nops read as a jump.
    // An undefined opcode takes one byte, and operands past the end are filled with 00.
    const row_case cases[] = {
        {"mvi a,5", {0x3E, 0x05}, "\t0000\t\t3E\t\tMVI\t A,\t 05\r\n"},
        {"jmp 1234h", {0xC3, 0x34, 0x12}, "\t0000\t\tC3\t\tJMP\t 34 12\r\n"},
        {"xthl then E4", {0xE3, 0xE4, 0x01, 0x02}, "\t0000\t\tE3\t\tXTHL\r\n\t0001\t\tE4\t\tCPO\t 01 02\r\n"},
        {"db 0c3h, nop, nop", {0xC3, 0x00, 0x00}, "\t0000\t\tC3\t\tJMP\t 00 00\r\n"},
        {
            "mov, lxi, rst, pop psw",
            {0x7E, 0x31, 0x00, 0xF0, 0xFF, 0xF1},
            "\t0000\t\t7E\t\tMOV\t A,\t M\r\n\t0001\t\t31\t\tLXI\t SP\t 00 F0\r\n"
            "\t0004\t\tFF\t\tRST\t 7\r\n\t0005\t\tF1\t\tPOP\t PSW\r\n",
        },
        {"db 8 is listed as data and the rows go on",
         {0x00, 0x08, 0x00, 0xCB},
         "\t0000\t\t00\t\tNOP\r\n\t0001\t\t08\t\tDB\r\n\t0002\t\t00\t\tNOP\r\n\t0003\t\tCB\t\tDB\r\n"},
        {"operands cut off by the end read as 0",
         {0x00, 0xCD, 0x05},
         "\t0000\t\t00\t\tNOP\r\n\t0001\t\tCD\t\tCALL\t 05 00\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(rows_of(c.image), c.rows) << c.what;
}

TEST(ListingWriter, OffsetsAreFourUpperHexDigits) {
    std::vector<uint8_t> image(0xABD, 0x00);
    image.push_back(0x3E);
    image.push_back(0xFA);
    std::string rows = rows_of(image);
    EXPECT_NE(rows.find("\t0ABC\t\t00\t\tNOP\r\n\t0ABD\t\t3E\t\tMVI\t A,\t FA\r\n"), std::string::npos);
}

// The table against one built independently from the opcode fields.
TEST(ListingWriter, OpcodeTableFollowsTheInstructionFields) {
    const char* r[] = {"B", "C", "D", "E", "H", "L", "M", "A"};
    const char* rp[] = {"B", "D", "H", "SP"};
    const char* alu[] = {"ADD", "ADC", "SUB", "SBB", "ANA", "XRA", "ORA", "CMP"};
    const char* cond[] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
    auto one = [](std::string m, std::string a) { return m + "\t " + a; };
    for (int op = 0; op < 256; ++op) {
        std::string text;
        int len = 1;
        // The opcode's bits split as 2-3-3: d is the destination, operation or condition, s the
        // source or the instruction group, and p the register pair, the upper two bits of d. For
        // 7Eh, 01 111 110, d is 7 (A) and s is 6 (M), giving MOV A, M.
        int d = (op >> 3) & 7, s = op & 7, p = (op >> 4) & 3;
        if (op >= 0x40 && op < 0x80) {
            // 76h sits where MOV M, M would be (d and s both 6), but the processor halts on it, so
            // the field rule must not name it.
            text = op == 0x76 ? "HLT" : std::string("MOV\t ") + r[d] + ",\t " + r[s];
        } else if (op >= 0x80 && op < 0xC0) {
            text = one(alu[d], r[s]);
        } else if (op < 0x40) {
            switch (s) {
            case 4: text = one("INR", r[d]); break;
            case 5: text = one("DCR", r[d]); break;
            case 6:
                text = std::string("MVI\t ") + r[d] + ",";
                len = 2;
                break;
            case 1:
                // Bit 3 is the low bit of d and no part of p, so it picks between two instructions
                // on the same pair: 31h is LXI SP with a two-byte operand, 39h is DAD SP with
                // none.
                if (op & 8) text = one("DAD", rp[p]);
                else {
                    text = one("LXI", rp[p]);
                    len = 3;
                }
                break;
            case 3: text = one(op & 8 ? "DCX" : "INX", rp[p]); break;
            case 7: {
                const char* t[] = {"RLC", "RRC", "RAL", "RAR", "DAA", "CMA", "STC", "CMC"};
                text = t[d];
                break;
            }
            case 0:
                text = op == 0 ? "NOP" : "";
                // Length 0 is the table's mark for an undefined opcode. In this column 00h alone
                // is defined; 08h, 10h and so on to 38h are not.
                len = op == 0 ? 1 : 0;
                break;
            case 2: {
                const char* t[] = {"STAX\t B", "LDAX\t B", "STAX\t D", "LDAX\t D", "SHLD", "LHLD", "STA", "LDA"};
                text = t[d];
                len = d >= 4 ? 3 : 1;
                break;
            }
            }
        } else {
            switch (s) {
            case 0: text = std::string("R") + cond[d]; break;
            case 2:
                text = std::string("J") + cond[d];
                len = 3;
                break;
            case 4:
                text = std::string("C") + cond[d];
                len = 3;
                break;
            case 7: text = "RST\t " + std::to_string(d); break;
            case 6: {
                const char* t[] = {"ADI", "ACI", "SUI", "SBI", "ANI", "XRI", "ORI", "CPI"};
                text = t[d];
                len = 2;
                break;
            }
            case 1:
                // Pair 3 is SP in the rp table, but PUSH and POP use that code for A and the
                // flags, named PSW: F1h is POP PSW.
                if (!(op & 8)) text = one("POP", p == 3 ? "PSW" : rp[p]);
                else {
                    const char* t[] = {"RET", "", "PCHL", "SPHL"};
                    text = t[p];
                    len = p == 1 ? 0 : 1;
                }
                break;
            case 5:
                if (!(op & 8)) text = one("PUSH", p == 3 ? "PSW" : rp[p]);
                else if (op == 0xCD) {
                    text = "CALL";
                    len = 3;
                } else len = 0;
                break;
            case 3: {
                const char* t[] = {"JMP", "", "OUT", "IN", "XTHL", "XCHG", "DI", "EI"};
                int lens[] = {3, 0, 2, 2, 1, 1, 1, 1};
                text = t[d];
                len = lens[d];
                break;
            }
            }
        }
        listing_opcode got = listing_opcode_of(uint8_t(op));
        ASSERT_EQ(got.length, len) << std::hex << op;
        if (len) { EXPECT_EQ(std::string(got.text), text) << std::hex << op; }
    }
    // The undefined ones, listed.
    for (int op : {0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD})
        EXPECT_EQ(listing_opcode_of(uint8_t(op)).length, 0) << std::hex << op;
}

TEST(ListingWriter, WritesTheFileAndSaysSo) {
    temp_folder dir;
    captured_output out;
    std::vector<uint8_t> image = {0x3E, 0x05, 0x76};
    EXPECT_EQ(write_listing("PROG.lst", image.data(), 3, out.file()), 1);
    EXPECT_EQ(out.text(), "\nCreate list-file  : \n·······PROG.lst\n");
    EXPECT_EQ(read_file("PROG.lst"), expected_title() + "\t0000\t\t3E\t\tMVI\t A,\t 05\r\n\t0002\t\t76\t\tHLT\r\n");
}

TEST(ListingWriter, UndefinedOpcodeIsListedAsData) {
    temp_folder dir;
    captured_output out;
    std::vector<uint8_t> image = {0x00, 0x08, 0x00};
    EXPECT_EQ(write_listing("p.lst", image.data(), 3, out.file()), 1);
    EXPECT_EQ(out.text(), "\nCreate list-file  : \n·······p.lst\n");
    EXPECT_EQ(read_file("p.lst"),
              expected_title() + "\t0000\t\t00\t\tNOP\r\n\t0001\t\t08\t\tDB\r\n\t0002\t\t00\t\tNOP\r\n");
}

TEST(ListingWriter, CannotCreate) {
    temp_folder dir;
    ASSERT_EQ(mkdir("p.lst", 0755), 0);  // a directory of that name stays as it is
    captured_output out;
    uint8_t nop = 0;
    EXPECT_EQ(write_listing("p.lst", &nop, 1, out.file()), 0);
    EXPECT_EQ(out.text(), "\n\ncan't open file 'p.lst'\n");
    struct stat st {};
    ASSERT_EQ(stat("p.lst", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A file that cannot be written in full is removed, not left cut short.
TEST(ListingWriter, ShortWriteLeavesNoFile) {
    temp_folder dir;
    std::vector<uint8_t> image(3000, 0x00);
    captured_output out;
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowering the soft limit alone lets the old value be set again without privileges. The 3000
    // rows of 16 bytes come to 48000, far beyond the 1000 allowed. With SIGXFSZ ignored the write
    // returns an error; by default the signal would end the test program.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = write_listing("p.lst", image.data(), uint16_t(image.size()), out.file());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 0);
    std::string text = out.text();
    EXPECT_EQ(text.rfind("\nCreate list-file  : \n·······p.lst\n\n\ncan't write file 'p.lst' : ", 0), 0u) << text;
    EXPECT_NE(text.find(", nothing replaced\n\n"), std::string::npos) << text;
    EXPECT_NE(access("p.lst", F_OK), 0);
    EXPECT_TRUE(std::filesystem::is_empty("."));  // nor a temporary file
}

// A device of the output's name is neither written nor swapped for a file.
TEST(ListingWriter, DeviceIsNotReplaced) {
    struct stat st {};
    if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
    captured_output out;
    uint8_t nop = 0;
    // A write to /dev/full fails as on a full disk, which would give the other message, can't
    // write. The text expected below is that of a failed open, so the refusal has to come before
    // the writing.
    EXPECT_EQ(write_listing("/dev/full", &nop, 1, out.file()), 0);
    EXPECT_EQ(out.text(), "\n\ncan't open file '/dev/full'\n");
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace

// The assembler's opcodes agree with emu's instruction set: the same
// mnemonic for every opcode, none where emu has an unassigned one.
TEST(ListingWriter, OpcodesAgreeWithTheProcessor) {
    // Cuts the text at the first blank or tab, as the mnemonics alone are compared. Without an
    // operand find_first_of gives npos and the whole text is kept, as for NOP.
    auto first_word = [](std::string_view t) { return std::string(t.substr(0, t.find_first_of(" \t"))); };
    for (int op = 0; op < 256; ++op) {
        listing_opcode l = listing_opcode_of(uint8_t(op));
        EXPECT_EQ(l.length == 0, !opcode_assigned(uint8_t(op))) << op;
        if (l.length == 0) continue;
        EXPECT_EQ(first_word(l.text), first_word(instruction_info(uint8_t(op)).text)) << op;
        EXPECT_EQ(l.length, instruction_length(uint8_t(op))) << op;
    }
}
