/*
 * Assembles small 8080 sources through assemble_text and compares the run_result with exact
 * expectations: the ok flag, the code bytes, the message text and the line table. The table pairs
 * a source line with an offset, and lines_of and offsets_of split it so the two halves can be
 * compared apart. Message texts are matched to the last blank and line feed, so rewording a
 * message means changing it here too. The later tests sit on the edges of the limits: image size,
 * table size, word length and line numbers beyond 16 bits.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assemble_support.h"

using asmtest::assemble_text;
using asmtest::bytes;
using asmtest::temp_folder;

namespace {

// Google Test builds a new fixture object for each test, so a test has a temp_folder of its own
// that lives until the test ends.
class Assemble : public ::testing::Test {
protected:
    temp_folder folder;
};

std::vector<uint16_t> lines_of(const asmtest::run_result& r) {
    std::vector<uint16_t> v;
    for (auto& e : r.lines) v.push_back(e.line);
    return v;
}

// Offsets count from the first byte of the image, not from address 0: after "org 100h" the first
// instruction has offset 0.
std::vector<uint16_t> offsets_of(const asmtest::run_result& r) {
    std::vector<uint16_t> v;
    for (auto& e : r.lines) v.push_back(e.offset);
    return v;
}

}  // namespace

// One line for every row of the encoding table.
TEST_F(Assemble, EncodingTable) {
    // A row is assembled as a separate source, and blanks are enough to separate its instructions.
    // Addresses are stored low byte first, so "lda 1234h" gives 3A 34 12. "db 65535" gives the
    // single byte FF, the low half, without a message.
    struct {
        const char* source;
        std::vector<uint8_t> code;
    } rows[] = {
        {"cma cmc daa di ei hlt nop pchl ral rar rc ret rlc rm rnc rnz rp rpe rpo rrc rz sphl stc xchg xthl",
         bytes({0x2F, 0x3F, 0x27, 0xF3, 0xFB, 0x76, 0x00, 0xE9, 0x17, 0x1F, 0xD8, 0xC9, 0x07,
                0xF8, 0xD0, 0xC0, 0xF0, 0xE8, 0xE0, 0x0F, 0xC8, 0xF9, 0x37, 0xEB, 0xE3})},
        {"aci 1 adi 2 ani 3 cpi 4 in 5 ori 6 out 7 sbi 8 sui 9 xri 2ch",
         bytes({0xCE, 1, 0xC6, 2, 0xE6, 3, 0xFE, 4, 0xDB, 5, 0xF6, 6, 0xD3, 7, 0xDE, 8, 0xD6, 9, 0xEE, 0x2C})},
        {"call 1 cc 2 cm 3 cnc 4 cnz 5 cp 6 cpe 7 cpo 8 cz 9 jc 10 jm 11 jmp 0ffffh jnc 13 jnz 14 jp 15 "
         "jpe 16 jpo 17 jz 18 lda 1234h lhld 20 shld 21 sta 22",
         bytes({0xCD, 1,    0,    0xDC, 2,    0,    0xFC, 3,    0,    0xD4, 4,    0,    0xC4, 5,    0,    0xF4, 6,
                0,    0xEC, 7,    0,    0xE4, 8,    0,    0xCC, 9,    0,    0xDA, 10,   0,    0xFA, 11,   0,    0xC3,
                0xFF, 0xFF, 0xD2, 13,   0,    0xC2, 14,   0,    0xF2, 15,   0,    0xEA, 16,   0,    0xE2, 17,   0,
                0xCA, 18,   0,    0x3A, 0x34, 0x12, 0x2A, 20,   0,    0x22, 21,   0,    0x32, 22,   0})},
        {"adc b add c ana d cmp e ora h sbb l sub m xra a", bytes({0x88, 0x81, 0xA2, 0xBB, 0xB4, 0x9D, 0x96, 0xAF})},
        {"dcr b dcr a dcr m inr c inr l inr a", bytes({0x05, 0x3D, 0x35, 0x0C, 0x2C, 0x3C})},
        {"dad b dad sp dcx d dcx h inx b inx sp", bytes({0x09, 0x39, 0x1B, 0x2B, 0x03, 0x33})},
        {"ldax b ldax d", bytes({0x0A, 0x1A})},
        {"stax b stax d", bytes({0x02, 0x12})},
        {"lxi b,1 lxi d,2 lxi h,0abcdh lxi sp,4", bytes({0x01, 1, 0, 0x11, 2, 0, 0x21, 0xCD, 0xAB, 0x31, 4, 0})},
        {"mov a,b mov b,a mov m,a mov a,m mov m,m mov e,h", bytes({0x78, 0x47, 0x77, 0x7E, 0x76, 0x5C})},
        {"mvi b,1 mvi c,2 mvi d,3 mvi e,4 mvi h,5 mvi l,6 mvi m,7 mvi a,2ch",
         bytes({0x06, 1, 0x0E, 2, 0x16, 3, 0x1E, 4, 0x26, 5, 0x2E, 6, 0x36, 7, 0x3E, 0x2C})},
        {"pop b pop d pop h pop psw", bytes({0xC1, 0xD1, 0xE1, 0xF1})},
        {"push b push d push h push psw", bytes({0xC5, 0xD5, 0xE5, 0xF5})},
        {"rst 0 rst 1 rst 7", bytes({0xC7, 0xCF, 0xFF})},
        {"nop org 3 nop", bytes({0x00, 0x00, 0x00, 0x00})},  // ORG sets the address; the gap is zeros
        {"db 1 db 0ffh db 0 db 65535", bytes({0x01, 0xFF, 0x00, 0xFF})},
    };
    for (auto& row : rows) {
        auto r = assemble_text(row.source);
        EXPECT_EQ(r.ok, 1) << row.source;
        EXPECT_EQ(r.code, row.code) << row.source;
        EXPECT_EQ(r.output, "") << row.source;
    }
}

TEST_F(Assemble, CaseFoldingAndNumberForms) {
    // A hex number may start with a letter: "ffffh" gives the same FF FF as "0FFFFH" and "65535".
    // The last line has no line end and must still be assembled.
    auto upper = assemble_text("MOV A,B\r\nMov A,b\r\nmov a,b\r\nJMP 0FFFFH\r\njmp 65535\r\njmp ffffh\r\nIN 0ah");
    EXPECT_EQ(upper.ok, 1);
    EXPECT_EQ(upper.code, bytes({0x78, 0x78, 0x78, 0xC3, 0xFF, 0xFF, 0xC3, 0xFF, 0xFF, 0xC3, 0xFF, 0xFF, 0xDB, 0x0A}));
}

TEST_F(Assemble, LabelsForwardBackwardAndTheOrigin) {
    auto r = assemble_text(
        "\torg 100h\r\n"
        "\tjmp start\r\n"
        "start: nop\r\n"
        "\tlxi h,Later\r\n"
        "back:\tjnz BACK\r\n"
        "later: db 5\r\n");
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.output, "");
    // The addresses are start = 103h, back = 107h and later = 10Ah, so "lxi h,Later" becomes 21 0A
    // 01. Labels match whatever their case, which is also why no unused-label warning appears.
    EXPECT_EQ(r.code, bytes({0xC3, 0x03, 0x01, 0x00, 0x21, 0x0A, 0x01, 0xC2, 0x07, 0x01, 0x05}));
    EXPECT_EQ(lines_of(r), (std::vector<uint16_t>{2, 3, 4, 5}));
    EXPECT_EQ(offsets_of(r), (std::vector<uint16_t>{0, 3, 4, 7}));
}

// ORG sets the address, forward or back; ORG 0 is an origin like any other;
// code before the first ORG is placed from 0000h.
TEST_F(Assemble, OrgSetsTheAddress) {
    // In the first case the NOP at 100h and the jump at 10Ah leave nine zero bytes between them.
    // In the second, ORG 0 places nothing, so the image starts at 200h. In the third, the table
    // follows addresses, not source order: RET at 8 has offset 0 and MVI at 10h has offset 8.
    struct {
        const char* source;
        std::vector<uint8_t> code;
        std::vector<uint16_t> offsets;
        uint16_t start;
    } cases[] = {
        {"org 100h\r\nnop\r\norg 10ah\r\nhere: jmp here\r\n",
         {0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC3, 0x0A, 0x01},
         {0, 10},
         0x100},
        {"org 0\r\norg 200h\r\nx: jmp x\r\n", {0xC3, 0x00, 0x02}, {0}, 0x200},
        {"org 10h\nmvi a,1\norg 8\nret\n", {0xC9, 0, 0, 0, 0, 0, 0, 0, 0x3E, 0x01}, {0, 8}, 8},
    };
    for (auto& c : cases) {
        auto r = assemble_text(c.source);
        EXPECT_EQ(r.ok, 1) << c.source;
        EXPECT_EQ(r.output, "") << c.source;
        if (c.code.empty()) continue;
        EXPECT_EQ(r.code, c.code) << c.source;
        EXPECT_EQ(offsets_of(r), c.offsets) << c.source;
    }
    // The NOP before the first ORG stays at 0000h with its label.
    auto before = assemble_text("start: nop\norg 100h\njmp start\n");
    // The image runs from 0000h to 102h, which is 103h bytes. The NOP is 00 and start is 0000h, so
    // the jump's opcode at 100h is the one byte that is not zero.
    std::vector<uint8_t> want(0x103, 0);
    want[0x100] = 0xC3;
    EXPECT_EQ(before.code, want);
}

// Code may not land where code already is: the message names both lines.
TEST_F(Assemble, OverlapNamesBothLines) {
    auto r = assemble_text("org 100h\nlxi sp,0\norg 102h\n; c\nnop\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.output, "Ошибка в строке 5\nадрес 0102h уже занят строкой 2: участки кода перекрываются\n");
    // DS 4 takes addresses 0 to 3, so reserved bytes count as occupied although no value was given
    // for them.
    auto ds = assemble_text("org 0\nds 4\norg 3\ndb 1\n");
    EXPECT_EQ(ds.output, "Ошибка в строке 4\nадрес 0003h уже занят строкой 2: участки кода перекрываются\n");
}

TEST_F(Assemble, LineTableFollowsTheOperands) {
    auto r = assemble_text("nop nop nop\r\nmvi a,\r\n5\r\ndb 1\r\n;c\r\nmov a,\r\n\r\nb\r\n");
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.code, bytes({0, 0, 0, 0x3E, 5, 1, 0x78}));
    EXPECT_EQ(lines_of(r), (std::vector<uint16_t>{1, 1, 1, 3, 8}));
    EXPECT_EQ(offsets_of(r), (std::vector<uint16_t>{0, 1, 2, 3, 6}));
}

TEST_F(Assemble, LineEndStylesGiveTheSameNumbers) {
    const char* lines[] = {"; header", "org 100h", "start: mvi a,1 ; one", "", "jmp start", "x: db 2", "  jmp nowhere"};
    std::vector<asmtest::run_result> runs;
    // CR LF must count as one line end and a lone CR as one too, otherwise the numbers would
    // differ between the runs.
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        std::string s;
        for (auto l : lines) s += std::string(l) + eol;
        runs.push_back(assemble_text(s));
    }
    // Label x is never used either, but the failed run reports just the undefined name and adds no
    // warning.
    EXPECT_EQ(runs[0].output, "\nОшибка в строке N 7 \nнеизвестный идентификатор 'nowhere'\n");
    for (auto& r : runs) {
        EXPECT_EQ(r.output, runs[0].output);
        EXPECT_EQ(lines_of(r), (std::vector<uint16_t>{3, 5, 7}));
    }
}

TEST_F(Assemble, DuplicateLabelNamesTheFirstLine) {
    auto r = assemble_text("Loop: nop\r\n\r\nLOOP: nop\r\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.output, "\nОшибка в строке 3\n   метка [ loop ] уже была описана в строке 1.\n");
}

TEST_F(Assemble, ManyLabelsAcrossBlocks) {
    std::string src;
    for (int i = 0; i < 900; ++i) src += "lab" + std::to_string(i) + ": jmp lab" + std::to_string(899 - i) + "\r\n";
    auto r = assemble_text(src);
    ASSERT_EQ(r.ok, 1) << r.output;
    ASSERT_EQ(r.code.size(), 2700u);
    for (int i = 0; i < 900; ++i) {
        // A jump takes three bytes, so label k lies at 3 * k. For i = 0 the target is lab899 at
        // 2697. The first half of the jumps goes forward, the second half backward.
        int target = 3 * (899 - i);
        EXPECT_EQ(r.code[3 * i + 1] | r.code[3 * i + 2] << 8, target) << i;
    }
}

// Limits: each gives one message and fails the pass.
TEST_F(Assemble, CodeImageLimit) {
    std::string src;
    for (int i = 0; i < 21844; ++i) src += "db 1 db 2 db 3\n";
    src += "db 9\n";  // 65533 bytes
    // 65533 + 2 bytes reach the limit of 65535 exactly.
    auto fits = assemble_text(src + "db 4 db 5");
    EXPECT_EQ(fits.ok, 1);
    EXPECT_EQ(fits.code.size(), 65535u);
    auto over = assemble_text(src + "db 4 db 5\ndb 6");
    EXPECT_EQ(over.ok, 0);
    EXPECT_EQ(over.output,
              "Ошибка в строке 21847\nпрограмма не помещается в 65535 байт: код от строки 1 до строки 21847\n");
    // The jump begins inside the limit but would end at 65536 bytes, so an instruction has to fit
    // whole.
    auto jump = assemble_text(src + "jmp 0");
    EXPECT_EQ(jump.ok, 0);
    EXPECT_EQ(jump.output,
              "Ошибка в строке 21846\nпрограмма не помещается в 65535 байт: код от строки 1 до строки 21846\n");
    // DS bytes are placed: they count like code.
    auto ds = assemble_text("org 100h\nnop\nds 65535\n");
    EXPECT_EQ(ds.ok, 0);
    EXPECT_EQ(ds.output, "Ошибка в строке 3\nпрограмма не помещается в 65535 байт: код от строки 2 до строки 3\n");
    // From the lowest to the highest byte placed, across a gap.
    auto span = assemble_text("org 0\nnop\norg 0fffeh\nnop\n");
    // The bytes at 0000h and FFFEh span 65535 addresses, the largest span that fits.
    EXPECT_EQ(span.ok, 1);
    EXPECT_EQ(span.code.size(), 65535u);
    // A program that runs past FFFFh starts after its largest gap.
    auto wrap = assemble_text("org 0fffeh\nlxi h,0\nnop\n");
    // LXI lies at FFFEh, FFFFh and 0000h, and the NOP follows at 0001h. Counted from 0000h to
    // FFFFh this would be 65536 bytes; started after the gap it is four.
    EXPECT_EQ(wrap.ok, 1);
    EXPECT_EQ(wrap.code, bytes({0x21, 0x00, 0x00, 0x00}));
}

TEST_F(Assemble, LineTableLimit) {
    std::string src;
    // One-byte instructions fill the line table long before the code image, so the table limit is
    // the one that is reached.
    for (int i = 0; i < 16383; ++i) src += "nop\n";
    EXPECT_EQ(assemble_text(src).ok, 1);
    auto over = assemble_text(src + "nop\n");
    EXPECT_EQ(over.ok, 0);
    EXPECT_EQ(over.output, "Ошибка в строке 16384\nслишком много команд: больше 16383.\n");
}

// Labels, constants and forward references are held in memory: as many as
// the line table allows, each resolved.
TEST_F(Assemble, SixteenThousandLabelsConstantsAndForwardUses) {
    std::string src;
    char line[64];
    for (int i = 0; i < 16383; ++i) {
        // Each label is used once, by the jump before it, and the last jump wraps round to l0.
        // That keeps the output free of unused-label warnings; the unused constants cause none.
        std::snprintf(line, sizeof line, "c%d equ %d\nl%d: jmp l%d\n", i, i, i, (i + 1) % 16383);
        src += line;
    }
    src += "dw c16382\n";
    auto r = assemble_text(src);
    ASSERT_EQ(r.ok, 1) << r.output.substr(0, 200);
    EXPECT_EQ(r.output, "");
    ASSERT_EQ(r.code.size(), 16383u * 3 + 2);
    for (int i : {0, 1, 8000, 16382}) {
        const unsigned target = 3u * unsigned((i + 1) % 16383);
        EXPECT_EQ(r.code[3 * size_t(i)], 0xC3);
        EXPECT_EQ(r.code[3 * size_t(i) + 1] | r.code[3 * size_t(i) + 2] << 8, int(target)) << i;
    }
    // The word after the jumps is c16382 = 3FFEh, stored as FE 3F.
    EXPECT_EQ(r.code[16383 * 3], 0xFE);
    EXPECT_EQ(r.code[16383 * 3 + 1], 0x3F);
}

TEST_F(Assemble, OverlongWordStopsThePass) {
    // A word of 300 characters is refused and a label of 253 is accepted; the test does not pin
    // the exact limit between them.
    auto r = assemble_text("nop\nmvi a," + std::string(300, '1') + "\nnop\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.output, "error in line 2 :  строка слишком большая.\n");
    auto label = assemble_text("nop\n" + std::string(253, 'q') + ": jmp " + std::string(253, 'q') + "\n");
    EXPECT_EQ(label.ok, 1);
    EXPECT_EQ(label.code, bytes({0x00, 0xC3, 0x01, 0x00}));
}

TEST_F(Assemble, MessagesPast65535Lines) {
    std::string src;
    for (int i = 0; i < 70000; ++i) src += ";\n";
    auto r = assemble_text(src + "oops nop\n");
    EXPECT_EQ(r.ok, 0);
    // A line count cut to 16 bits would give 4465 here.
    EXPECT_EQ(r.output, "Ошибка в строке 70001\nнеизвестная команда : oops\n");
}

// Label messages take their lines from the 16-bit record fields: right past 32767.
TEST_F(Assemble, LabelMessagesPast32767Lines) {
    std::string src = "x: nop\n";
    for (int i = 0; i < 40000; ++i) src += ";\n";
    auto dup = assemble_text(src + "x: nop\n");
    // 40002 read as a signed 16-bit number would be printed as -25534.
    EXPECT_EQ(dup.output, "\nОшибка в строке 40002\n   метка [ x ] уже была описана в строке 1.\n");
    auto unused = assemble_text(src + "y: jmp x\n");
    EXPECT_EQ(unused.output, "\nПредупреждение к строке N 40002 \n метка [ y ] ни разу не использовалась \n");
    auto undefined = assemble_text(src + "jmp z\n");
    EXPECT_EQ(undefined.output, "\nОшибка в строке N 40002 \nнеизвестный идентификатор 'z'\n");
}

TEST_F(Assemble, EmptySourceAndTrailingWord) {
    auto empty = assemble_text("");
    EXPECT_EQ(empty.ok, 1);
    EXPECT_TRUE(empty.code.empty());
    auto last = assemble_text("nop\r\nhlt");
    EXPECT_EQ(last.ok, 1);
    EXPECT_EQ(last.code, bytes({0x00, 0x76}));
}

// Messages give the true line past 65 535, label messages too; the debug
// file's 16-bit field holds 65 535 for every line above it.
TEST_F(Assemble, LinesPastSixteenBits) {
    // Puts line - 1 empty lines in front, so that text begins on the given line.
    auto at_line = [](long line, const std::string& text) { return std::string(size_t(line - 1), '\n') + text; };
    struct {
        std::string source;
        std::string output;
    } cases[] = {
        {at_line(70001, "jmp nowhere\n"), "\nОшибка в строке N 70001 \nнеизвестный идентификатор 'nowhere'\n"},
        {at_line(70001, "here: nop\nhere: nop\n"),
         "\nОшибка в строке 70002\n   метка [ here ] уже была описана в строке 70001.\n"},
        {at_line(819202, "unused: nop\n"),
         "\nПредупреждение к строке N 819202 \n метка [ unused ] ни разу не использовалась \n"},
        {at_line(70001, "mvi q,1\n"),
         "Ошибка в строке 70001\nпервый параметр команды 'mvi' может быть:\n(A, B, C, D, E, H, L, M)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(assemble_text(c.source).output, c.output);

    std::string src = "nop\n" + std::string(65532, '\n') + "nop\nnop\n" + std::string(4465, '\n') + "nop\n";
    auto r = assemble_text(src);
    ASSERT_EQ(r.ok, 1) << r.output;
    EXPECT_EQ(lines_of(r), (std::vector<uint16_t>{1, 65534, 65535, 65535}));
    // 819202 is 12 * 65536 + 32770, so plain truncation would give 32770 instead of the ceiling.
    EXPECT_EQ(debug_file_line(819202), 65535);
}
