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

// Without colours every state the colours show must keep a look of its own:
// each highlight against the attribute it sits on, as the windows use them.
TEST(TerminalColors, WithoutColoursEveryHighlightDiffersFromItsGround) {
    struct {
        const char* what;
        uint8_t ground, highlight;
    } const cases[] = {
        {"picker entry", 0x17, 0x07},
        {"picker drive cursor", 0x17, 0x0F},
        {"current drive", 0x17, 0x1F},
        {"refused drive", 0x17, 0x37},
        {"menu item", 0x70, 0x07},
        {"code PC line", 0x30, 0x1B},
        {"code breakpoint", 0x30, 0x4B},
        {"PC against breakpoint", 0x1B, 0x4B},
        {"changed value", 0x30, 0x3F},
        {"selected register", 0x30, 0x17},
        {"selected and changed", 0x3F, 0x17},
        {"dialog focus", 0x17, 0x0F},
        {"dialog button", 0x17, 0x30},
        {"focused button", 0x30, 0x0F},
        {"line editor field", 0x17, 0x07},
        {"menu bar on the desktop", 0x71, 0x07},
    };
    for (int colours : {0, 2}) {
        TerminalColors colors;
        colors.reset(colours, colours ? 4 : 0);
        for (const auto& c : cases) {
            TerminalStyle g = colors.style(c.ground), h = colors.style(c.highlight);
            EXPECT_TRUE(g.reverse != h.reverse || g.bold != h.bold) << c.what << " with " << colours << " colours";
            EXPECT_EQ(h.pair, 0) << c.what;
        }
    }
}
