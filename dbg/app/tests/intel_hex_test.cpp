// The Intel HEX reader: what a valid file places and where it starts, and
// each kind of malformed record reported on its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/machine/intel_hex.h"
#include "dbg/testing/debugger_session.h"

TEST(IntelHex, ValidFilesPlaceTheirBytesAndStart) {
    struct Valid {
        const char* text;
        size_t chunks;
        uint16_t first_address;
        std::vector<uint8_t> first_bytes;
        uint16_t entry;
    };
    const Valid cases[] = {
        // No start record: the lowest address.
        {":03010000C3050133\n:00000001FF\n", 1, 0x0100, {0xC3, 0x05, 0x01}, 0x0100},
        // CR LF, an empty line, lower case, zero extended addresses (02, 04), the start from 03's IP.
        {":020000020000fc\r\n\r\n:020000040000FA\r\n:010020007669\r\n:0400000300001234B3\r\n:00000001ff\r\n",
         1,
         0x0020,
         {0x76},
         0x1234},
        // 05 with its upper half 0; the lower chunk comes second.
        {":01200000AA35\n:01100000BB34\n:040000050000567829\n:00000001FF\n", 2, 0x2000, {0xAA}, 0x5678},
        {":01200000AA35\n:01100000BB34\n:00000001FF\n", 2, 0x2000, {0xAA}, 0x1000},
        // The last byte at FFFFh; nothing after the end record is read; no final line end.
        {":01FFFF00AA57\n:00000001FF\nnot read", 1, 0xFFFF, {0xAA}, 0xFFFF},
        // Nothing at all but the end: PC 0.
        {":00000001FF", 0, 0, {}, 0},
    };
    for (const Valid& c : cases) {
        HexImage image;
        HexError error;
        ASSERT_TRUE(parse_intel_hex(c.text, image, error)) << c.text << ": line " << error.line << " " << error.message;
        ASSERT_EQ(image.chunks.size(), c.chunks) << c.text;
        if (c.chunks > 0) {
            EXPECT_EQ(image.chunks[0].address, c.first_address) << c.text;
            EXPECT_EQ(image.chunks[0].bytes, c.first_bytes) << c.text;
        }
        EXPECT_EQ(hex_entry_point(image), c.entry) << c.text;
    }
}

TEST(IntelHex, MalformedRecordsAreReportedOnTheirLine) {
    struct Bad {
        const char* text;
        int line;
        const char* message_part;
    };
    const Bad cases[] = {
        {":010000007688\n:00000001FF\n", 1, "контрольная сумма"},
        {"\n010000007689\n", 2, "двоеточия"},
        {":010000007689\n:0100000076891\n", 2, "нечетное"},
        {":01000000G689\n", 1, "шестнадцатеричная"},
        {":020000007688\n", 1, "счетчиком"},
        {":00FF\n", 1, "коротка"},
        {":020000020010EC\n", 1, "расширенный адрес не 0"},
        {":020000040100F9\n", 1, "расширенный адрес не 0"},
        {":010000067683\n", 1, "неизвестный тип"},
        {":02FFFF00AABB9B\n", 1, "FFFFh"},
        {":010000007689\n", 0, "нет записи конца"},
        {":010000017688\n", 1, "с данными"},
        {":03000003000012E8\n", 1, "четырех"},
        // A start above 64 KiB is refused rather than cut to its low half.
        {":040000050001567828\n:00000001FF\n", 1, "старшая половина"},
        {":0400000300011234B2\n:00000001FF\n", 1, "сегмент CS"},
    };
    for (const Bad& c : cases) {
        HexImage image;
        HexError error;
        EXPECT_FALSE(parse_intel_hex(c.text, image, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.message_part), std::string::npos) << c.text << ": " << error.message;
    }
}

// mrdb prog.hex: the bytes at the file's addresses, PC and the code window on its start.
TEST(IntelHexLoad, DebuggerStartsOnAHexFileAtItsStartAddress) {
    ScratchDir dir;
    const std::string text = ":0304000000007683\n:0400000300000401F4\n:00000001FF\n";
    write_file(dir.file("p.hex"), std::vector<uint8_t>(text.begin(), text.end()));
    const std::string bad = ":0304000000007684\n:00000001FF\n";
    write_file(dir.file("bad.hex"), std::vector<uint8_t>(bad.begin(), bad.end()));
    {
        DebuggerSession s({dir.file("p.hex")});
        EXPECT_EQ(s.d.model.state.PC, 0x0401);
        EXPECT_EQ(read_byte(s.memory(), 0x0402), 0x76);
        EXPECT_EQ(s.d.model.code.top_line, 0x0401);
        ASSERT_NE(s.d.code, nullptr);
        EXPECT_EQ(s.d.model.code.start_point, 0x0401);
    }
    {
        // A bad checksum loads nothing and leaves PC.
        DebuggerSession s({dir.file("bad.hex")});
        EXPECT_EQ(s.d.model.state.PC, 0x0000);
        EXPECT_EQ(read_byte(s.memory(), 0x0402), 0x00);
    }
}

// A HEX file loaded over a program with labels and a back-trace history: the
// labels and the history belong to the old program and go; a malformed file
// says why on the status row instead of failing unseen.
TEST(IntelHexLoad, LoadingAHexFileEndsTheOldProgramsLabelsAndHistory) {
    ScratchDir dir;
    write_file(dir.file("prog.dbg"), debug_file_bytes({0xCD, 0x05, 0x01, 0x76, 0x00, 0xC9}));
    const std::string sym = "ORG 0100\nLABEL 0105 SUB\n";
    write_file(dir.file("prog.sym"), std::vector<uint8_t>(sym.begin(), sym.end()));
    const std::string text = ":03030000CD050127\n:00000001FF\n";  // CALL 0105 at 0300h
    write_file(dir.file("p.hex"), std::vector<uint8_t>(text.begin(), text.end()));
    const std::string bad = ":0304000000007684\n:00000001FF\n";
    write_file(dir.file("bad.hex"), std::vector<uint8_t>(bad.begin(), bad.end()));

    DebuggerSession s({dir.file("prog.dbg")});
    ASSERT_EQ(code_line(0), "  0100  CALL SUB         ");
    s.press({key::F7});
    ASSERT_EQ(s.d.model.state.PC, 0x0105);
    EXPECT_TRUE(debugger_load_hex(s.d, dir.file("p.hex")));
    EXPECT_EQ(code_line(0), "  0300  CALL 0105        ");
    s.press({key::AltF4});  // nothing to undo: the step was the old program's
    EXPECT_EQ(s.d.model.state.PC, 0x0300);

    EXPECT_FALSE(debugger_load_hex(s.d, dir.file("bad.hex")));
    debugger_draw_status(s.d);
    const std::string row = screen_text(24);
    EXPECT_NE(row.find("bad.hex"), std::string::npos) << row;
    EXPECT_NE(row.find("контрольная сумма"), std::string::npos) << row;
    EXPECT_EQ(row.find(dir.path()), std::string::npos) << row;  // the name only, so the reason fits

    // A name too long for the row is cut at its end rather than scrolling the screen.
    const std::string long_name = std::string(70, 'n') + ".hex";
    write_file(dir.file(long_name), std::vector<uint8_t>(bad.begin(), bad.end()));
    EXPECT_FALSE(debugger_load_hex(s.d, dir.file(long_name)));
    debugger_draw_status(s.d);
    EXPECT_EQ(screen_text(0, 0, 7), "   Файл ");
    EXPECT_EQ(screen_text(24, 0, 13), " Не загружен n");

    // A name with characters the screen's code page lacks shows them as '?'.
    write_file(dir.file("bad€\tx.hex"), std::vector<uint8_t>(bad.begin(), bad.end()));
    EXPECT_FALSE(debugger_load_hex(s.d, dir.file("bad€\tx.hex")));
    debugger_draw_status(s.d);
    EXPECT_NE(screen_text(24).find(" Не загружен bad??x.hex: "), std::string::npos) << screen_text(24);
}
