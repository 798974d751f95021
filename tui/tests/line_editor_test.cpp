/*
 * Drives line_edit with scripted keys on a headless screen and checks the resulting buffer, the
 * visible part of the field and the cursor. EditRun owns both screen and buffer: run() copies in
 * the starting text, queues the keys and returns once the editor ends, so a script has to finish
 * with Enter or Esc. After that, field() and cursor_offset() read what the editor left on the
 * screen. Maximum text length and field width are separate limits, so longer text scrolls inside
 * the field.
 */
#include "tui/line_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tui/headless_backend.h"

namespace {

constexpr int kRow = 5, kCol = 10;

// Edits `initial` on row 5 from column 10 with the scripted keys; gives the
// buffer afterwards. The screen stays open for the caller to inspect.
struct EditRun {
    HeadlessScreen screen;
    char buf[64] = {};
    // A test that needs another filter sets this before calling run().
    LineEditFilter filter = accept_printable;

    std::string run(const char* initial, int max_length, int width, std::initializer_list<KeyCode> keys) {
        // The text must fit the 64-byte buffer with its terminator; nothing checks this.
        std::strcpy(buf, initial);
        screen.keys().push(keys);
        // The column comes before the row here, unlike in the scr_ and screen_ calls.
        line_edit(buf, max_length, kCol, kRow, width, 0x07, filter);
        return buf;
    }
    std::string field(int width) const { return screen_text(kRow, kCol, kCol + width - 1); }
    int cursor_offset() { return screen.keys().cursor_col - kCol; }
};

class LineEditor : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so screen, buffer and filter start fresh.
    EditRun e;
};

// The cast keeps characters above 0x7F from being sign-extended into a different key code.
KeyCode ch(char c) { return key_for_char(static_cast<uint8_t>(c)); }

}  // namespace

TEST_F(LineEditor, HexFieldOfWidthFiveTakesFourDigits) {
    e.filter = accept_hex_digit;
    // G, the blank and x fail the filter, and 7 comes when all four digits are in. The first Right
    // would append a blank, which the filter refuses too, so "1a" is followed directly by "F9".
    std::string got = e.run(
        "", 4, 5,
        {ch('1'), ch('a'), ch('G'), ch(' '), key::Right, ch('F'), ch('9'), ch('7'), ch('x'), key::Right, key::Enter});
    EXPECT_EQ(got, "1aF9");
    EXPECT_EQ(e.field(5), "1aF9 ");
    EXPECT_EQ(e.cursor_offset(), 4);
}

TEST_F(LineEditor, FiltersAcceptTheirRanges) {
    EXPECT_TRUE(accept_printable(' '));
    EXPECT_TRUE(accept_printable(0xE0));  // Cyrillic "р"
    EXPECT_FALSE(accept_printable(0x1B));
    EXPECT_FALSE(accept_printable(0x4B00));
    for (int k : {'0', '9', 'A', 'F', 'a', 'f'}) EXPECT_TRUE(accept_hex_digit(static_cast<uint16_t>(k)));
    // The first six values are the direct neighbours of the three digit ranges. The low byte of
    // 0x3031 is '1', so the filter has to judge the whole 16-bit code.
    for (int k : {0x2F, 0x3A, 0x40, 0x47, 0x60, 0x67, 0x20, 0x3031})
        EXPECT_FALSE(accept_hex_digit(static_cast<uint16_t>(k)));
}

TEST_F(LineEditor, FieldViewAfterEachStep) {
    struct Step {
        KeyCode key;
        const char* field;
        int cursor;
    };
    // clang-format off
    const Step steps[] = {
        {ch('A'), "A    ", 1}, {ch('B'), "AB   ", 2}, {ch('C'), "ABC  ", 3}, {ch('D'), "ABCD ", 4},
        {ch('E'), "BCDE ", 4}, {ch('F'), "CDEF ", 4}, {ch('G'), "DEFG ", 4},      // scrolls left
        {key::Left, "DEFG ", 3}, {key::Left, "DEFG ", 2}, {key::Left, "DEFG ", 1},
        {key::Left, "CDEFG", 1}, {key::Left, "BCDEF", 1}, {key::Left, "ABCDE", 1}, // scrolls right
        {key::Left, "ABCDE", 0}, {key::Left, "ABCDE", 0},
        {key::End, "DEFG ", 4}, {key::Home, "ABCDE", 0},
        {key::Right, "ABCDE", 1}, {key::End, "DEFG ", 4},
        {key::Backspace, "DEF  ", 3}, {key::Home, "ABCDE", 0}, {key::Del, "BCDEF", 0},
    };
    // clang-format on
    // The editor keeps no state across calls, so step n replays the keys of
    // steps 0 ... n and ends with Enter.
    HeadlessBackend& k = e.screen.keys();
    for (size_t n = 0; n < std::size(steps); ++n) {
        // Every replay must start from an empty text, or the previous round's result would be
        // edited further.
        std::strcpy(e.buf, "");
        k.clear();
        for (size_t i = 0; i <= n; ++i) k.push(steps[i].key);
        k.push(key::Enter);
        line_edit(e.buf, 20, kCol, kRow, 5, 0x07, accept_printable);
        EXPECT_EQ(e.field(5), steps[n].field) << "step " << n;
        EXPECT_EQ(e.cursor_offset(), steps[n].cursor) << "step " << n;
    }
    // Backspace took G from ABCDEFG and Del took A.
    EXPECT_STREQ(e.buf, "BCDEF");
}

TEST_F(LineEditor, EscPutsBackTheEntryText) {
    // Backspace has nothing to its left; Del leaves "F00", 7 makes it "7F00" and 8 in replace mode
    // "7800", all of which Esc discards.
    std::string got = e.run("1F00", 4, 5, {key::Backspace, key::Home, key::Del, ch('7'), key::Ins, ch('8'), key::Esc});
    EXPECT_EQ(got, "1F00");
}

// Enter alone does not trim: the trailing space stays, unlike after Home or End.
TEST_F(LineEditor, EnterOnAnUnchangedFieldKeepsIt) { EXPECT_EQ(e.run("12 ", 8, 8, {key::Enter}), "12 "); }

// The text goes from xABCD through xyBCD and xyBCDz to xyBCDzw; editing begins in insert mode with
// the cursor at the start.
TEST_F(LineEditor, InsSwitchesBetweenInsertAndReplace) {
    // Insert at the start, then replace, then at the end both modes append.
    EXPECT_EQ(e.run("ABCD", 8, 10, {ch('x'), key::Ins, ch('y'), key::End, ch('z'), key::Ins, ch('w'), key::Enter}),
              "xyBCDzw");
}

TEST_F(LineEditor, InsertIntoAFullTextIsIgnoredButReplaceWorks) {
    // The refused x does not move the cursor either, so y replaces the A.
    EXPECT_EQ(e.run("ABCD", 4, 5, {ch('x'), key::Ins, ch('y'), key::Enter}), "yBCD");
}

TEST_F(LineEditor, RightAtTheEndAddsSpacesThatLeftTakesBack) {
    EXPECT_EQ(e.run("AB", 8, 8, {key::End, key::Right, key::Right, ch('C'), key::Enter}), "AB  C");
    EXPECT_EQ(e.run("AB", 8, 8, {key::End, key::Right, key::Right, key::Left, key::Enter}), "AB ");
    // The first two Lefts remove the added blanks; the third only moves the cursor, as B is no
    // blank.
    EXPECT_EQ(e.run("AB", 8, 8, {key::End, key::Right, key::Right, key::Left, key::Left, key::Left, key::Enter}), "AB");
}

TEST_F(LineEditor, HomeAndEndDropTrailingSpaces) {
    EXPECT_EQ(e.run("   ", 8, 8, {key::Home, key::Enter}), "");
    EXPECT_EQ(e.run("AB  ", 8, 8, {key::End, key::Enter}), "AB");
    // Only trailing blanks go; the leading one stays.
    EXPECT_EQ(e.run(" A ", 8, 8, {key::Home, key::Enter}), " A");
}

TEST_F(LineEditor, DrawsTheWholeFieldInItsAttributeAndLeavesTheCursorCount) {
    // Marks the cell just past the six-column field, to catch drawing beyond its end.
    scr_poke(kRow, kCol + 6, make_cell('#', 0x30));
    e.run("AB", 8, 6, {key::Enter});
    EXPECT_EQ(e.field(7), "AB    #");
    for (int c = 0; c < 6; ++c) EXPECT_EQ(screen_attr(kRow, kCol + c), 0x07);
    EXPECT_EQ(screen_attr(kRow, kCol + 6), 0x30);
    EXPECT_EQ(scr_hide_count(), 0);
    EXPECT_EQ(e.screen.keys().cursor_row, kRow);
}

TEST_F(LineEditor, OpensTheScreenForItsOwnDurationWhenClosed) {
    // EditRun's screen has already opened it, so it is closed here to make line_edit open it and
    // close it again.
    scr_close();
    e.screen.keys().push({ch('Q'), key::Enter});
    std::strcpy(e.buf, "");
    line_edit(e.buf, 4, 0, 0, 4, 0x07, accept_printable);
    EXPECT_STREQ(e.buf, "Q");
    EXPECT_FALSE(scr_is_open());
}
