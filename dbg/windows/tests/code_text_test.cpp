// The symbol file and the labels the code window lists, on the model alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/machine/debugger_model.h"
#include "dbg/windows/code_text.h"
#include "dbg/windows/symbol_text.h"

namespace {

void put(DebuggerModel& m, uint16_t at, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) write_byte(m.memory, at++, b);
}

// ---- symbols and labels --------------------------------------------------------

TEST(SymbolFile, ParsesTheRecordsAndRejectsTheMalformed) {
    const std::optional<SymbolTable> t =
        parse_symbol_file("ORG 0100\r\nSTART 0103\nLABEL 0103 LOOP\nLABEL 0103 Again\nEQU 0080 PORT\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->org, 0x0100);
    EXPECT_EQ(t->start, 0x0103);
    ASSERT_EQ(t->labels.size(), 2u);
    EXPECT_EQ(t->labels[1].name, "Again");
    ASSERT_EQ(t->constants.size(), 1u);
    EXPECT_EQ(label_at(*t, 0x0103)->name, "LOOP");
    EXPECT_EQ(label_at(*t, 0x0080), nullptr);  // EQU is no address
    EXPECT_EQ(label_named(*t, "again")->value, 0x0103);
    EXPECT_EQ(label_named(*t, "PORT"), nullptr);
    const char* const bad[] = {
        "LABEL 0103 LOOP\n",           // no ORG
        "",                            // no ORG either
        "ORG 100\n",                   // three digits
        "ORG 01a0\n",                  // lowercase
        "ORG  0100\n",                 // two blanks
        "ORG 0100\nLABEL 0103\n",      // no name
        "ORG 0100\nLABEL 0103 A B\n",  // a blank in the name
        "ORG 0100\nLINE 0 0103\n",     // line numbers start at 1
        "ORG 0100\nLINE 012 0103\n",   // a leading zero
        "ORG 0100\nLINE 12 103\n",     // three digits
        "ORG 0100\nLINE 12 0103 X\n",  // more after the address
        "ORG 0100\nLINE 12\n",         // no address
        "ORG 0100\nSOURCE\n",          // no name
        "ORG 0100\nSOURCE a\tb\n",     // a control character in the name
        "ORG 0100\n\nLABEL 0103 X\n",  // an empty line
        "ORG 0100 X\n",                // a name after ORG
    };
    for (const char* text : bad) EXPECT_FALSE(parse_symbol_file(text)) << text;
}

TEST(SymbolFile, ReadsSourceAndLineRecordsAndSkipsUnknownOnes) {
    const std::optional<SymbolTable> t = parse_symbol_file(
        "ORG 0100\nSOURCE my prog.asm\nSYMBOL 0103 X\nLINE 3 0100\nLINE 12 0103\nSOURCE other.asm\n"
        "LATER\nLABEL 0103 LOOP\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->source, "my prog.asm");  // the first SOURCE counts
    ASSERT_EQ(t->lines.size(), 2u);
    EXPECT_EQ(t->lines[1].line, 12u);
    EXPECT_EQ(t->lines[1].address, 0x0103);
    ASSERT_EQ(t->labels.size(), 1u);
    // A file of today's records alone still loads, with no source and no lines.
    const std::optional<SymbolTable> old = parse_symbol_file("ORG 0000\nLABEL 0008 tick\n");
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->source.empty());
    EXPECT_TRUE(old->lines.empty());
}

TEST(CodeText, LabelsChosenForAddressOperands) {
    DebuggerModel m;
    m.symbols = *parse_symbol_file(
        "ORG 0100\nLABEL 0200 PRINT\nLABEL 0200 SECOND\nLABEL 0300 AVERYLONGLABELNAME\nEQU 0005 FIVE\n");
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{0xCD, 0x00, 0x02}, "CALL PRINT"},                                        // first of two at 0200
        {{0x21, 0x00, 0x02}, "LXI  H, PRINT"}, {{0xC2, 0x00, 0x03}, "JNZ  0300"},  // too long for the line
        {{0xC3, 0x00, 0x04}, "JMP  0400"},                                         // no label there
        {{0x3E, 0x05}, "MVI  A, 05"},                                              // a byte is no address
        {{0x01, 0x05, 0x00}, "LXI  B, 0005"},                                      // EQU is not shown
    };
    for (const Case& c : cases) {
        put(m, 0x0100, c.bytes);
        EXPECT_EQ(code_text(m, 0x0100, 17).text, c.text);
    }
    put(m, 0x0100, {0xCD, 0x00, 0x02});
    m.show_labels = false;
    EXPECT_EQ(code_text(m, 0x0100, 17).text, "CALL 0200");
    EXPECT_EQ(code_text(m, 0x0100, 17).next, 0x0103);
}

}  // namespace
