// The symbol file and the Intel HEX file from plain data.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/hex_file_writer.h"
#include "asm/symbol_file_writer.h"

// Labels and constants are mixed in the input to show that they are grouped, each group keeping
// its order. Names keep their case.
TEST(SymbolFile, LabelsThenConstantsInSourceOrder) {
    std::vector<symbol> symbols = {
        {"Start", 0x100, 1, false}, {"PORT", 0x80, 2, true}, {"loop", 0x103, 3, false}, {"Cr", 0x0D, 4, true}};
    EXPECT_EQ(symbol_file_bytes(0x100, 0x103, symbols),
              "ORG 0100\nSTART 0103\nLABEL 0100 Start\nLABEL 0103 loop\nEQU 0080 PORT\nEQU 000D Cr\n");
    // With no start address the START line is left out.
    EXPECT_EQ(symbol_file_bytes(0, std::nullopt, {}), "ORG 0000\n");
}

TEST(IntelHex, RecordsOfSixteenSplitAtGapsAndAtTheTopOfMemory) {
    std::vector<uint8_t> image(20);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i);
    struct {
        const char* what;
        uint16_t origin;
        // Each gap is an offset into the image and a length: {2, 15} skips bytes 2 to 16, so the
        // next record starts at 0011h.
        gap_list gaps;
        std::string hex;
    } cases[] = {
        {"20 bytes: 16 and 4",
         0x100,
         {},
         ":10010000000102030405060708090A0B0C0D0E0F77\n:0401100010111213A5\n:00000001FF\n"},
        {"a DS gap is left out", 0x0, {{2, 15}}, ":020000000001FD\n:03001100111213B6\n:00000001FF\n"},
        {"the address wraps past FFFFh", 0xFFFE, {{4, 16}}, ":02FFFE00000100\n:020000000203F9\n:00000001FF\n"},
    };
    for (auto& c : cases) EXPECT_EQ(intel_hex_bytes(image.data(), 20, c.origin, c.gaps), c.hex) << c.what;
    // With length 0 the pointer may be null, and only the end record is written.
    EXPECT_EQ(intel_hex_bytes(nullptr, 0, 0, {}), ":00000001FF\n");
}
