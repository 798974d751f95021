// The symbol file and the Intel HEX file from plain data.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/hex_file_writer.h"
#include "asm/symbol_file_writer.h"

TEST(SymbolFile, RecordsInTheirOrder) {
    std::vector<symbol> symbols = {{"Start", 0x100, {1, 1}, false},
                                   {"PORT", 0x80, {2, 1}, true},
                                   {"loop", 0x103, {3, 1}, false},
                                   {"Cr", 0x0D, {4, 1}, true}};
    // Two runs of line 3 give one LINE record; DS (line 5) places bytes too.
    std::vector<placed_run> runs = {
        {1, 0x100, 3, false}, {3, 0x103, 1, false}, {3, 0x104, 2, false}, {5, 0x106, 2, true}, {12, 0x0038, 1, false}};
    EXPECT_EQ(symbol_file_bytes({0x100, 0x103, "src/prog.asm", &symbols, &runs}),
              "ORG 0100\nSTART 0103\nSOURCE src/prog.asm\nLABEL 0100 Start\nLABEL 0103 loop\nEQU 0080 PORT\n"
              "EQU 000D Cr\nLINE 1 0100\nLINE 3 0103\nLINE 5 0106\nLINE 12 0038\n");
    std::vector<symbol> none;
    EXPECT_EQ(symbol_file_bytes({0, std::nullopt, "", &none, nullptr}), "ORG 0000\n");
    // A name with a line end in it cannot break the record apart.
    EXPECT_EQ(symbol_file_bytes({0, std::nullopt, "a\nb.asm", &none, nullptr}), "ORG 0000\nSOURCE a\\012b.asm\n");
}

TEST(IntelHex, RecordsOfSixteenSplitAtGapsAndAtTheTopOfMemory) {
    std::vector<uint8_t> image(20);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i);
    struct {
        const char* what;
        uint16_t origin;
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
    for (auto& c : cases) EXPECT_EQ(intel_hex_bytes(image.data(), 20, c.origin, c.gaps, std::nullopt), c.hex) << c.what;
    EXPECT_EQ(intel_hex_bytes(nullptr, 0, 0, {}, std::nullopt), ":00000001FF\n");
    // The start record before the end record: 04 0000 03, CS 0000h, IP.
    EXPECT_EQ(intel_hex_bytes(nullptr, 0, 0, {}, 0x0100), ":0400000300000100F8\n:00000001FF\n");
    EXPECT_EQ(intel_hex_bytes(nullptr, 0, 0, {}, 0xFFFF), ":040000030000FFFFFB\n:00000001FF\n");
}
