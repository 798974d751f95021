#include "tui/terminal_colors.h"

#include <gtest/gtest.h>

// PC colour order (blue, green, cyan, red, magenta, brown, grey) against the
// terminal's (red, green, yellow, blue, magenta, cyan, white).
TEST(TerminalColors, PcIndexToTerminalIndex) {
    // clang-format off
    const int terminal[16] = {
    //  black blue green cyan red magenta brown grey
        0,    4,   2,    6,   1,  5,      3,    7,
        8,    12,  10,   14,  9,  13,     11,   15,
    };
    // clang-format on
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(pc_to_terminal_color(pc), terminal[pc]) << pc;
}

TEST(TerminalColors, EightColoursShowBrightForegroundsInBold) {
    TerminalColors colors;
    colors.reset(8, 64);
    EXPECT_TRUE(colors.style(0x3F).bold);
    EXPECT_TRUE(colors.style(0x1E).bold);
    EXPECT_FALSE(colors.style(0x30).bold);
    EXPECT_FALSE(colors.style(0x07).bold);
    EXPECT_EQ(colors.style(0x07).pair, 0);  // the default pair
}

TEST(TerminalColors, SixteenColoursNeedNoBold) {
    TerminalColors colors;
    colors.reset(256, 65536);
    EXPECT_FALSE(colors.style(0x3F).bold);
    EXPECT_FALSE(colors.style(0x1F).reverse);
}

TEST(TerminalColors, MonochromeUsesBoldAndReverse) {
    TerminalColors colors;
    colors.reset(0, 0);
    EXPECT_TRUE(colors.style(0x70).reverse);
    EXPECT_FALSE(colors.style(0x07).reverse);
    EXPECT_TRUE(colors.style(0x0F).bold);
    EXPECT_EQ(colors.style(0x30).pair, 0);
}
