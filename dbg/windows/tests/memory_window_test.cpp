/*
 * Checks the memory window: a dump of 17 rows of four bytes, the field with the current address,
 * and an editor that moves a cursor and changes bytes. Tests set memory, w.top and w.cursor, queue
 * keys, let the editor use them up and then look at the memory, the record and the screen. The
 * byte under the cursor is at top + cursor modulo 10000h, and many of the expected numbers follow
 * from that. Screens recorded before each key show states in the middle of an edit, such as the
 * lit cursor or an open box.
 */
#include <gtest/gtest.h>

#include "dbg/testing/window_test_support.h"
#include "dbg/windows/memory_window.h"
#include "tui/line_editor.h"

namespace {

// Dump row r is on screen row 5 + r, for r from 0 to 16, between the borders in columns 58 and 75.
class MemoryWindowTest : public ::testing::Test {
protected:
    WindowTestScreen screen;
    MemoryWindow w;

    void SetUp() override {
        ASSERT_EQ(memory_window_create(screen.model, kit_memory_shape(), &w), &w);
        ASSERT_FALSE(screen.model.memory.unavailable);
    }
    // w belongs to the fixture, so the window is closed but the record is not deleted.
    void TearDown() override { memory_window_destroy(&w, Disposal::keep_object); }

    // Keys queued earlier through screen.keys() are read before the ones given here, so edit({})
    // runs just those. The zero means that the editor left no key unread.
    void edit(std::initializer_list<KeyCode> ks) {
        EXPECT_EQ(screen.edit(ks, [&] { memory_window_edit(w); }), 0u);
    }
    // Dump row r as the screen shows it, e.g. "0100:3E─05─01─34".
    static std::string row_text(int r) { return screen_text(5 + r, 59, 74); }
    // An offset counts bytes from the top of the dump. Offset 67, the last, is on row 5 + 16 = 21
    // and at column 64 + 3 * 3 = 73; each byte takes two digits and a separator.
    static int cursor_row(int offset) { return 5 + offset / 4; }
    static int cursor_col(int offset) { return 64 + 3 * (offset % 4); }
};

TEST_F(MemoryWindowTest, CreationDrawsFrameTitleFieldAndDump) {
    EXPECT_EQ(screen_text(2, 58, 75), "┌──── Память ────╖");
    EXPECT_EQ(screen_text(3, 59, 74), " Текущий:0000   ");
    EXPECT_EQ(screen_text(4, 58, 75), "├────────────────╢");
    EXPECT_EQ(row_text(0), "0000:00─00─00─00");
    // Row 16 starts 16 * 4 = 64 bytes after the top, which is 0040.
    EXPECT_EQ(row_text(16), "0040:00─00─00─00");
    EXPECT_EQ(screen_text(22, 58, 75), "╘════════════════╝");
    for (int c = 58; c <= 75; ++c) EXPECT_EQ(screen_attr(12, c), 0x30) << c;
}

TEST_F(MemoryWindowTest, DumpWrapsAtTheTopOfMemory) {
    write_byte(screen.model.memory, 0xFFFF, 0xAB);
    write_byte(screen.model.memory, 0x0000, 0xCD);
    // Row 3 holds FFFC to FFFF, so AB is its last byte, and row 4 goes on at 0000 with CD.
    memory_window_show_from(w, 0xFFF0);
    EXPECT_EQ(screen_text(3, 60, 71), "Текущий:FFF0");
    EXPECT_EQ(row_text(0), "FFF0:00─00─00─00");
    EXPECT_EQ(row_text(3), "FFFC:00─00─00─AB");
    EXPECT_EQ(row_text(4), "0000:CD─00─00─00");
    EXPECT_EQ(row_text(5), "0004:00─00─00─00");
}

TEST_F(MemoryWindowTest, RefreshShowsExactlyTheChangedBytesBright) {
    // This first refresh only sets the reference. Without it there would be no known state to
    // compare the two writes with.
    memory_window_refresh(w, Snapshot::take);
    write_byte(screen.model.memory, 0x0005, 0x11);
    write_byte(screen.model.memory, 0x0043, 0x22);
    memory_window_refresh(w, Snapshot::take);
    // Goes through every byte shown, so a byte coloured without having changed fails as well as a
    // missed one. Both digits of a byte must have the same colour.
    for (int offset = 0; offset < kMemoryBytes; ++offset) {
        uint8_t expected = offset == 5 || offset == 0x43 ? 0x3F : 0x30;
        EXPECT_EQ(screen_attr(cursor_row(offset), cursor_col(offset)), expected) << offset;
        EXPECT_EQ(screen_attr(cursor_row(offset), cursor_col(offset) + 1), expected) << offset;
    }
    EXPECT_EQ(screen_attr(5, 66), 0x30);       // the ─ between bytes
    memory_window_refresh(w, Snapshot::take);  // the snapshot made them the reference
    EXPECT_EQ(screen_attr(cursor_row(5), cursor_col(5)), 0x30);
}

TEST_F(MemoryWindowTest, EditorShowsHelpAndCursor) {
    // Offset 6 is the third byte of the second row: screen row 6, column 70. With top at 0 the
    // address field shows 0006.
    w.cursor = 6;
    edit({});
    const ScreenCopy& s = screen.keys().before_key.at(0);
    EXPECT_EQ(copy_text(s, 24, 0, 65), " Перемещение: PgUp,PgDn,Home,End,Up,Dn,Left,Right;    Адрес: Tab. ");
    EXPECT_EQ(copy_attr(s, 24, 79), 0x17);
    EXPECT_EQ(copy_attr(s, cursor_row(6), cursor_col(6)), 0x17);
    EXPECT_EQ(copy_attr(s, cursor_row(6), cursor_col(6) + 1), 0x17);
    EXPECT_EQ(copy_text(s, 3, 60, 71), "Текущий:0006");
    // Esc takes the cursor colour away and keeps the cursor for next time.
    EXPECT_EQ(screen_attr(cursor_row(6), cursor_col(6)), 0x30);
    EXPECT_EQ(w.cursor, 6);
}

// Each case: where the editor starts, the keys, where top and cursor end.
struct MoveCase {
    const char* name;
    uint16_t top, cursor;
    std::vector<KeyCode> keys;
    uint16_t end_top, end_cursor;
};

// Takes the window and its helpers from the fixture and one table row from the parameter, so each
// row runs on a newly built window.
class MemoryWindowMoves : public MemoryWindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MemoryWindowMoves, EndsWhereTheTableSays) {
    const MoveCase& c = GetParam();
    w.top = c.top;
    w.cursor = c.cursor;
    for (KeyCode k : c.keys) screen.keys().push(k);
    edit({});
    EXPECT_EQ(w.top, c.end_top);
    EXPECT_EQ(w.cursor, c.end_cursor);
    // The address printed in the first row has to match too, which shows that the dump was redrawn
    // and not just the record changed.
    EXPECT_EQ(row_text(0).substr(0, 4), [&] {
        char b[5];
        std::snprintf(b, sizeof b, "%04X", c.end_top);
        return std::string(b);
    }());
}

// A move inside the dump changes the cursor; at an edge the top moves instead, by 1 or by a row of
// 4, and wraps at 64K. A page is 68 bytes, 44h: 0000 - 44 gives FFBC, and FFF0 + 44 gives 0034.
// End picks FFBC with cursor 67, since FFBC + 43 = FFFF. The names become test names, so they must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, MemoryWindowMoves,
                         ::testing::Values(MoveCase{"RightMoves", 0x100, 0, {key::Right}, 0x100, 1},
                                           MoveCase{"RightOnLastByteScrolls", 0x100, 67, {key::Right}, 0x101, 67},
                                           MoveCase{"LeftOnFirstByteScrolls", 0x100, 0, {key::Left}, 0x0FF, 0},
                                           MoveCase{"LeftWrapsBelowZero", 0x000, 0, {key::Left}, 0xFFFF, 0},
                                           MoveCase{"UpMoves", 0x100, 5, {key::Up}, 0x100, 1},
                                           MoveCase{"UpOnFirstRowScrolls", 0x100, 3, {key::Up}, 0x0FC, 3},
                                           MoveCase{"DownMoves", 0x100, 63, {key::Down}, 0x100, 67},
                                           MoveCase{"DownOnLastRowScrolls", 0xFFF0, 64, {key::Down}, 0xFFF4, 64},
                                           MoveCase{"PgUpFromZeroWraps", 0x000, 9, {key::PgUp}, 0xFFBC, 9},
                                           MoveCase{"PgDn", 0xFFF0, 2, {key::PgDn}, 0x0034, 2},
                                           MoveCase{"Home", 0x1234, 30, {key::Home}, 0x0000, 0},
                                           MoveCase{"End", 0x1234, 30, {key::End}, 0xFFBC, 67},
                                           MoveCase{"EndThenRight", 0x1234, 30, {key::End, key::Right}, 0xFFBD, 67}),
                         [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST_F(MemoryWindowTest, PgUpFromZeroShowsTheLastBytesOfMemory) {
    write_byte(screen.model.memory, 0xFFFF, 0x99);
    edit({key::PgUp});
    // FFBC + 40 = FFFC, so the last row ends exactly with FFFF.
    EXPECT_EQ(row_text(0), "FFBC:00─00─00─00");
    EXPECT_EQ(row_text(16), "FFFC:00─00─00─99");
}

TEST_F(MemoryWindowTest, EndThenRightLeavesTheCursorOnTheLastByteNowZero) {
    write_byte(screen.model.memory, 0x0000, 0x5A);
    edit({key::End, key::Right});
    // Shot 0 is from before End, shot 1 from between End and Right, and shot 2 from after Right.
    const ScreenCopy& after_end = screen.keys().before_key.at(1);
    EXPECT_EQ(copy_text(after_end, 5, 59, 62), "FFBC");
    EXPECT_EQ(copy_text(after_end, 3, 60, 71), "Текущий:FFFF");
    EXPECT_EQ(copy_attr(after_end, 21, 73), 0x17);
    const ScreenCopy& after_right = screen.keys().before_key.at(2);
    EXPECT_EQ(copy_text(after_right, 5, 59, 62), "FFBD");
    // The cursor stays in the same cell while the dump moves under it: FFBD + 43 = 10000h, which
    // wraps to 0000, where 5A was stored.
    EXPECT_EQ(copy_text(after_right, 21, 73, 74), "5A");
    EXPECT_EQ(copy_attr(after_right, 21, 73), 0x17);
    EXPECT_EQ(copy_text(after_right, 3, 60, 71), "Текущий:0000");
}

TEST_F(MemoryWindowTest, HomeShowsZeroWithTheCursorOnIt) {
    w.top = 0x8000;
    w.cursor = 40;
    edit({key::Home});
    const ScreenCopy& s = screen.keys().before_key.at(1);
    EXPECT_EQ(copy_text(s, 5, 59, 62), "0000");
    EXPECT_EQ(copy_attr(s, 5, 64), 0x17);
    // The cell the cursor left, on row 15, must lose the cursor colour.
    EXPECT_EQ(copy_attr(s, cursor_row(40), cursor_col(40)), 0x30);
}

TEST_F(MemoryWindowTest, FirstDigitReplacesTheHighHalf) {
    write_byte(screen.model.memory, 0x0000, 0x12);
    screen.keys().type("4");
    edit({});
    // A single digit is written to memory at once: 12 becomes 42, with the low half kept and the
    // cursor still on the byte.
    EXPECT_EQ(read_byte(screen.model.memory, 0x0000), 0x42);
    EXPECT_EQ(w.cursor, 0);
    EXPECT_EQ(screen_text(5, 64, 65), "42");
}

TEST_F(MemoryWindowTest, TwoDigitsReplaceTheByteAndMoveOn) {
    write_byte(screen.model.memory, 0x0000, 0x12);
    screen.keys().type("4f");
    edit({});
    EXPECT_EQ(read_byte(screen.model.memory, 0x0000), 0x4F);
    EXPECT_EQ(w.cursor, 1);
    // Shot 2 follows both digits: 12 became 42 and then 4F, and the colour moved from column 64 to
    // the next byte at 67. A lowercase f is taken as a hex digit.
    const ScreenCopy& s = screen.keys().before_key.at(2);
    EXPECT_EQ(copy_text(s, 5, 64, 65), "4F");
    EXPECT_EQ(copy_attr(s, 5, 64), 0x30);
    EXPECT_EQ(copy_attr(s, 5, 67), 0x17);
}

TEST_F(MemoryWindowTest, ADigitThenAMoveKeepsTheLowHalfAndResetsTheNibble) {
    w.cursor = 4;
    write_byte(screen.model.memory, 0x0004, 0xAB);
    write_byte(screen.model.memory, 0x0000, 0x11);
    screen.keys().type("7");
    screen.keys().push(key::Up);
    screen.keys().type("3");  // into the high half of the byte above
    edit({});
    // AB became 7B. Had the move not reset the half being typed, the 3 would have gone into the
    // low half of 11 and given 13 instead of 31.
    EXPECT_EQ(read_byte(screen.model.memory, 0x0004), 0x7B);
    EXPECT_EQ(read_byte(screen.model.memory, 0x0000), 0x31);
    EXPECT_EQ(w.cursor, 0);
}

TEST_F(MemoryWindowTest, LastDigitOnTheLastByteScrolls) {
    w.cursor = 67;
    screen.keys().type("C3");
    edit({});
    EXPECT_EQ(read_byte(screen.model.memory, 0x0043), 0xC3);
    // The byte is stored at 0043 first. The step to the right then scrolls the dump, as the cursor
    // is already on the last offset.
    EXPECT_EQ(w.top, 1);
    EXPECT_EQ(w.cursor, 67);
}

TEST_F(MemoryWindowTest, AddressBoxMovesTheDump) {
    // Kept from before the box opens, to compare with the area it covers.
    ScreenCopy before = screen_shot();
    screen.keys().push(key::Tab);
    screen.keys().type("1234");
    edit({key::Enter});
    // The box while the field is edited, and its prompt.
    const ScreenCopy& box = screen.keys().before_key.at(1);
    EXPECT_EQ(copy_text(box, 10, 28, 52), "┌───────────────────────┐");
    EXPECT_EQ(copy_text(box, 11, 33, 48), " Введите адрес: ");
    EXPECT_EQ(copy_attr(box, 11, 33), 0x17);
    EXPECT_EQ(copy_attr(box, 12, 38), 0x07);
    // The last shot is from before the final key, with the editor still running, so the cursor is
    // lit. Once the editor has ended, its colour is gone.
    const ScreenCopy& after = screen.keys().before_key.back();
    EXPECT_EQ(copy_text(after, 5, 59, 62), "1234");
    EXPECT_EQ(copy_attr(after, 5, 64), 0x17);
    EXPECT_EQ(copy_text(after, 3, 60, 71), "Текущий:1234");
    EXPECT_EQ(w.top, 0x1234);
    EXPECT_EQ(w.cursor, 0);
    // What the box covered is back.
    for (int r = 10; r <= 14; ++r) EXPECT_EQ(screen_text(r, 0, 56), copy_text(before, r, 0, 56)) << r;
}

TEST_F(MemoryWindowTest, EscInTheAddressBoxChangesNothing) {
    w.top = 0x40;
    w.cursor = 7;
    screen.keys().push(key::Tab);
    screen.keys().type("99");
    // This Esc closes the box and drops the typed 99. The editor itself goes on and still has its
    // own end to come.
    edit({key::Esc});
    EXPECT_EQ(w.top, 0x40);
    EXPECT_EQ(w.cursor, 7);
}

TEST_F(MemoryWindowTest, ValueBoxStoresTheTypedByte) {
    // Cursor 2 with top 0 is address 0002, shown at column 64 + 3 * 2 = 70.
    w.cursor = 2;
    screen.keys().push(key::Enter);
    screen.keys().type("5A");
    edit({key::Enter});
    const ScreenCopy& box = screen.keys().before_key.at(1);
    EXPECT_EQ(copy_text(box, 11, 32, 48), "Введите значение:");
    EXPECT_EQ(read_byte(screen.model.memory, 0x0002), 0x5A);
    EXPECT_EQ(screen_text(5, 70, 71), "5A");
}

// Not built on the fixture, whose SetUp requires memory to be available.
TEST(MemoryWindowWithoutMemory, EditorAndRefreshDoNothing) {
    WindowTestScreen screen;
    memory_destroy(screen.model.memory);  // as when the memory could not be had
    ScreenCopy before = screen_shot();
    MemoryWindow w;
    ASSERT_EQ(memory_window_create(screen.model, kit_memory_shape(), &w), &w);  // opens no window
    screen.keys().push({key::Right, key::Enter});
    memory_window_edit(w);
    memory_window_refresh(w, Snapshot::take);
    // Both keys are still waiting: the editor returned without reading any. Otherwise a user's key
    // would vanish into a window that isn't there.
    EXPECT_EQ(screen.keys().pending(), 2u);
    EXPECT_EQ(screen_shot(), before);
    // Closing has to work even for a record whose window was never opened.
    memory_window_destroy(&w, Disposal::keep_object);
}

TEST(MemoryWindowRecord, CreateWithoutARecordMakesOne) {
    WindowTestScreen screen;
    MemoryWindow* w = memory_window_create(screen.model, kit_memory_shape(), nullptr);
    ASSERT_NE(w, nullptr);
    write_byte(screen.model.memory, 0x10, 1);
    EXPECT_EQ(read_byte(screen.model.memory, 0x10), 1);
    // The create call made this record, so it is deleted with the window; the 18 columns the
    // window took must be blank again.
    memory_window_destroy(w, Disposal::delete_object);
    EXPECT_EQ(screen_text(12, 58, 75), std::string(18, ' '));
}

}  // namespace
