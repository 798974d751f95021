/*
 * Checks the screen layer against an in-memory backend: text output, scrolling, cell copies, the
 * cursor and the keyboard. The scr_ and kbd_ calls take no screen argument, so they work on shared
 * state that the fixture's screen object stands behind. Written cells are read back through
 * scr_peek, screen_text and screen_attr, while cursor visibility and position are read from the
 * backend, which sees them only after a sync, flush or close. Keys go the other way, pushed into
 * the backend and read through the keyboard calls.
 */
#include "tui/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp866.h"
#include "tui/headless_backend.h"

namespace {

class Screen : public ::testing::Test {
protected:
    HeadlessScreen screen;
    // Besides queued keys, this object holds the cursor and shift state that the tests inspect or
    // set.
    HeadlessBackend& backend() { return screen.keys(); }
};

}  // namespace

TEST_F(Screen, PutcControlCodes) {
    struct Case {
        int row, col;  // cursor before
        uint8_t ch;
        int row_after, col_after;
        bool writes;
    };
    // clang-format off
    const Case cases[] = {
        {3, 10, 7,   3, 10, false},  // bell
        {3, 10, 8,   3, 9,  false},  // back one column
        {3, 0,  8,   3, 0,  false},  //   not past column 0
        {3, 10, 9,   3, 16, false},  // next multiple of 8
        {3, 16, 9,   3, 24, false},
        {3, 75, 9,   4, 0,  false},  //   past the end of the row
        {3, 10, 10,  4, 0,  false},  // next row, column 0
        {3, 10, 11,  4, 0,  false},
        {3, 10, 12,  4, 0,  false},
        {3, 10, 13,  3, 0,  false},  // column 0
        {3, 10, 127, 3, 10, false},  // nothing
        {3, 10, 16,  3, 11, true},   // ►
        {3, 10, 17,  3, 11, true},   // ◄
        {3, 10, 0x1B, 3, 11, true},  // ←
        {3, 79, 'x', 4, 0,  true},   // wraps
    };
    // clang-format on
    for (const Case& c : cases) {
        // The background differs from the writing attribute 0x1E, so even a blank written by a
        // control code would show up in the comparison below.
        scr_fill(make_cell('.', 0x07), 0, 0, kScreenRows - 1, kScreenCols - 1);
        scr_set_attr(0x1E);
        scr_move(c.row, c.col);
        scr_putc(c.ch);
        EXPECT_EQ(scr_row(), c.row_after) << int(c.ch);
        EXPECT_EQ(scr_col(), c.col_after) << int(c.ch);
        Cell want = c.writes ? make_cell(c.ch, 0x1E) : make_cell('.', 0x07);
        // Looks at the cell where the cursor stood before the call: 'x' at column 79 must land
        // there although the cursor has already wrapped to row 4.
        EXPECT_EQ(scr_peek(c.row, c.col), want) << int(c.ch);
    }
    scr_move(0, 0);
    scr_puts("\x10\x11\x19");
    EXPECT_EQ(screen_text(0, 0, 2), "►◄↓");
}

TEST_F(Screen, WritingTheLastCellScrollsTheScreenUp) {
    scr_set_attr(0x07);
    for (int r = 0; r < kScreenRows; ++r) {
        scr_move(r, 0);
        scr_printf("row %02d", r);
    }
    // Differs from the 0x07 of the rows, so 0x30 in the new bottom row can only come from the
    // attribute current at the scroll.
    scr_set_attr(0x30);
    scr_move(24, 79);
    scr_putc('Z');
    EXPECT_EQ(screen_text(0, 0, 5), "row 01");
    EXPECT_EQ(screen_text(23, 0, 5), "row 24");
    EXPECT_EQ(scr_peek(23, 79), make_cell('Z', 0x30));
    EXPECT_EQ(screen_text(24), std::string(80, ' '));
    EXPECT_EQ(screen_attr(24, 0), 0x30);
    EXPECT_EQ(scr_row(), 24);
    EXPECT_EQ(scr_col(), 0);
    // A line feed on the last row scrolls too.
    scr_putc('\n');
    EXPECT_EQ(screen_text(22, 0, 5), "row 24");
}

TEST_F(Screen, PrintfFormatsAndWritesInTheCurrentAttribute) {
    scr_set_attr(0x3F);
    scr_move(2, 3);
    scr_printf("%04X %s %d", 0xBEEF, "ok", -5);
    EXPECT_EQ(screen_text(2, 3, 14), "BEEF ok -5  ");
    EXPECT_EQ(screen_attr(2, 3), 0x3F);
    EXPECT_EQ(scr_get_attr(), 0x3F);
    // "BEEF ok -5" is 10 characters, so the cursor goes from column 3 to 13.
    EXPECT_EQ(scr_col(), 13);
}

TEST_F(Screen, PokePeekFillSaveRestore) {
    scr_move(1, 1);
    scr_poke(4, 5, make_cell('q', 0x4B));
    EXPECT_EQ(scr_peek(4, 5), make_cell('q', 0x4B));
    EXPECT_EQ(scr_row(), 1);                // the cursor does not move
    scr_poke(25, 0, make_cell('x', 0x07));  // off the screen: ignored
    scr_poke(0, 80, make_cell('x', 0x07));
    scr_fill(make_cell('#', 0x17), 10, 10, 12, 14);
    // Both corners are inclusive: rows 10 to 12 by columns 10 to 14 make 3 * 5 = 15 cells, stored
    // row by row.
    Cell buf[15];
    scr_save(buf, 10, 10, 12, 14);
    for (Cell c : buf) EXPECT_EQ(c, make_cell('#', 0x17));
    for (int i = 0; i < 15; ++i) buf[i] = make_cell(static_cast<uint8_t>('a' + i), 0x07);
    scr_restore(buf, 10, 10, 12, 14);
    EXPECT_EQ(screen_text(10, 10, 14), "abcde");
    EXPECT_EQ(screen_text(11, 10, 14), "fghij");
    EXPECT_EQ(screen_text(12, 10, 14), "klmno");
    EXPECT_EQ(screen_text(12, 15, 15), " ");
}

TEST_F(Screen, HideAndShowAreCounted) {
    scr_sync_cursor();
    EXPECT_TRUE(backend().cursor_visible);
    scr_show_cursor();  // at count 0: nothing
    EXPECT_EQ(scr_hide_count(), 0);
    scr_hide_cursor();
    scr_hide_cursor();
    scr_flush();
    EXPECT_FALSE(backend().cursor_visible);
    scr_show_cursor();
    scr_flush();
    EXPECT_FALSE(backend().cursor_visible);
    scr_show_cursor();
    scr_flush();
    EXPECT_TRUE(backend().cursor_visible);
    // If a show at count 0 went down to -1, the following hide would only return to 0 and leave
    // the cursor visible.
    scr_show_cursor();
    scr_hide_cursor();
    scr_flush();
    EXPECT_FALSE(backend().cursor_visible);
}

TEST_F(Screen, SyncPlacesTheHardwareCursorAndCloseShowsIt) {
    scr_move(7, 33);
    EXPECT_NE(backend().cursor_col, 33);
    scr_sync_cursor();
    EXPECT_EQ(backend().cursor_row, 7);
    EXPECT_EQ(backend().cursor_col, 33);
    scr_hide_cursor();
    scr_move(9, 2);
    // Closing must show the cursor despite the outstanding hide, and place it at the last move
    // without a separate sync.
    scr_close();
    EXPECT_TRUE(backend().cursor_visible);
    EXPECT_EQ(backend().cursor_row, 9);
    EXPECT_EQ(backend().cursor_col, 2);
}

TEST_F(Screen, KeyboardService) {
    EXPECT_EQ(kbd_peek(), 0);
    EXPECT_EQ(con_key_waiting(), 0);
    backend().push({key::F7, 0, key::Left, key::Enter, 0x00E0});
    EXPECT_EQ(kbd_peek(), key::F7);
    EXPECT_EQ(kbd_peek(), key::F7);  // left in place
    EXPECT_NE(con_key_waiting(), 0);
    EXPECT_EQ(kbd_read(), key::F7);
    // A result of 0 already means that no key is waiting, so a queued code 0 needs a different
    // value.
    EXPECT_EQ(kbd_peek(), 0xFFFF);  // a waiting key whose code is 0
    EXPECT_EQ(kbd_read(), 0);
    EXPECT_EQ(con_read_key(), 0x4B00);
    // Enter arrives as the bare character 0x0D, while Left, which has no character, keeps its scan
    // code in the high byte.
    EXPECT_EQ(con_read_key(), 0x000D);
    EXPECT_EQ(con_read_key(), 0x00E0);  // "р" typed
    EXPECT_EQ(kbd_shift(), 0);
    backend().shift = 0x08;
    EXPECT_EQ(kbd_shift(), 0x08);
}

TEST(ScreenClosed, KeyReadWithoutAScreenGivesEsc) {
    // A backend that cannot open: reads must not hang.
    class Broken : public HeadlessBackend {
    public:
        bool open() override { return false; }
    } broken;
    scr_close();
    scr_set_backend(&broken);
    EXPECT_FALSE(scr_open());
    EXPECT_EQ(kbd_read(), key::Esc);
    EXPECT_EQ(kbd_peek(), 0);
    // The backend is a local object, so it must be detached before it goes out of scope.
    scr_set_backend(nullptr);
}
