// Where the windows stand for each terminal size: the kit's places at 80
// columns, the bytes a memory row holds, the console's area, and for every
// size from 24 × 80 up that nothing overlaps and everything fits.
#include <gtest/gtest.h>

#include <vector>

#include "dbg/windows/screen_layout.h"

namespace {

bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A window with its shadow (one row below, two columns right).
Rect covered(const Rect& r) { return {r.top, r.left, r.bottom + 1, r.right + 2}; }

bool overlap(const Rect& a, const Rect& b) {
    return !(a.bottom < b.top || b.bottom < a.top || a.right < b.left || b.right < a.left);
}

TEST(ScreenLayout, TheKitsPlacesAt80Columns) {
    for (int rows : {24, 25}) {
        const ScreenLayout l = screen_layout(rows, 80);
        EXPECT_TRUE(same(l.code, {2, 5, 13, 31})) << rows;
        EXPECT_TRUE(same(l.ports, {2, 35, 13, 53})) << rows;
        EXPECT_TRUE(same(l.memory, {2, 58, 22, 75})) << rows;
        EXPECT_TRUE(same(l.registers, {16, 5, 22, 53})) << rows;
        EXPECT_EQ(l.memory_bytes_per_row, 4);
        EXPECT_FALSE(l.memory_characters);
        EXPECT_TRUE(l.console.empty());
        EXPECT_EQ(l.status_row, rows - 1);
    }
}

TEST(ScreenLayout, LargerTerminalsGiveRoomToCodeAndMemory) {
    const struct {
        int rows, cols;
        int bytes;
        bool console;
        int code_rows, code_cols;
    } cases[] = {
        {30, 80, 4, false, 17, 27},    // extra rows to the code window
        {25, 99, 4, false, 12, 46},    // extra columns to it
        {25, 100, 8, false, 12, 31},   // 8 bytes and their characters
        {25, 120, 8, false, 12, 51},   // too short for the band of 16
        {30, 120, 16, false, 13, 42},  // 16 bytes below the other three
        {40, 120, 16, true, 17, 42},   // and the console beside them
        {40, 80, 4, true, 17, 27},     // the console under the registers
    };
    for (const auto& c : cases) {
        const ScreenLayout l = screen_layout(c.rows, c.cols);
        EXPECT_EQ(l.memory_bytes_per_row, c.bytes) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.memory_characters, c.bytes > 4) << c.rows << "x" << c.cols;
        EXPECT_EQ(!l.console.empty(), c.console) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.code.rows(), c.code_rows) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.code.cols(), c.code_cols) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.memory.cols(), 2 + 5 + 3 * c.bytes - 1 + (c.bytes > 4 ? 1 + c.bytes : 0));
    }
}

TEST(ScreenLayout, NothingOverlapsAndEverythingFitsAtEverySize) {
    for (int rows = 24; rows <= 70; ++rows)
        for (int cols = 80; cols <= 220; ++cols) {
            const ScreenLayout l = screen_layout(rows, cols);
            std::vector<Rect> windows = {l.code, l.ports, l.registers, l.memory};
            if (!l.console.empty()) windows.push_back(l.console);
            for (size_t i = 0; i < windows.size(); ++i) {
                const Rect c = covered(windows[i]);
                ASSERT_GE(c.top, 2) << rows << "x" << cols << " window " << i;
                ASSERT_LE(c.right, cols - 1) << rows << "x" << cols << " window " << i;
                // The shadow row may fall on the status row only at 24 rows.
                ASSERT_LE(c.bottom, rows == 24 ? rows - 1 : rows - 2) << rows << "x" << cols << " window " << i;
                for (size_t j = i + 1; j < windows.size(); ++j)
                    ASSERT_FALSE(overlap(c, covered(windows[j]))) << rows << "x" << cols << " " << i << " " << j;
            }
            ASSERT_GE(l.code.cols(), 27) << rows << "x" << cols;
            ASSERT_GE(l.memory.rows(), 5) << rows << "x" << cols;
        }
}

}  // namespace
