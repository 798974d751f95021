// The Intel HEX reader: what a valid file places and where it starts, and
// each kind of malformed record reported on its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/intel_hex.h"
#include "dbg/tests/debugger_session.h"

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
        // 05 gives its low 16 bits; the lower chunk comes second.
        {":01200000AA35\n:01100000BB34\n:040000050001567828\n:00000001FF\n", 2, 0x2000, {0xAA}, 0x5678},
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
