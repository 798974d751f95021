/*
 * Runs the picker on a headless screen over real temporary directories and compares cells,
 * attributes and the returned path with fixed expectations. Where a picker is run, TempTree
 * supplies the files and the working directory, and SnapshotScreen has to exist before TestPicker,
 * because the picker draws as soon as it is created. Keys are queued beforehand and used up by
 * run(). Checks on intermediate states read before_key, where shot k is the screen just before key
 * k was taken; the others read the live screen. The literal rows and columns assume the window's
 * corner at row 2, column 14.
 */
#include "tui/file_picker.h"

#include <gtest/gtest.h>

#include "base/cp866.h"
#include "tui/tests/file_picker_tree.h"

namespace {

// The box-drawing glyphs take several bytes each in UTF-8, so std::string(n, c) could not repeat
// them. A count of zero or less gives an empty string.
std::string repeat(const char* s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

// The end column is inclusive, so this reads 39 cells.
std::string path_row() { return screen_text(kPickerTop + 14, kPickerLeft + 2, kPickerLeft + 2 + 38); }

// The path may have at most 39 characters: the subtraction is unsigned, so a longer one would ask
// for a huge string and throw.
std::string padded(const std::string& path) { return path + std::string(39 - path.size(), ' '); }

TEST(FilePickerLayout, WindowStripListPathAndHelpLine) {
    TempTree t;
    t.dir("WORK");
    t.dir("home");
    t.file("PROG.DBG");
    t.file("x.asm");
    fs_set_home(t.path("home").c_str());
    t.enter();
    SnapshotScreen s;
    // The entries are "..", WORK, home and PROG.DBG, so three Downs from entry 0 reach the file;
    // x.asm is filtered out.
    s.keys().push({key::Down, key::Down, key::Down, key::Enter});
    TestPicker p(kDbgFiles);
    ASSERT_TRUE(p.get());
    ASSERT_FALSE(p->failed);

    EXPECT_EQ(screen_text(2, 14, 57), "╔" + repeat("═", 42) + "╗");
    EXPECT_EQ(screen_text(3, 14, 33), "║ Drive:      /  ~  ");
    // A label takes three cells: '/' starts at column 27 and '~' at column 30. The working
    // directory lies outside home, so '/' is the highlighted one.
    EXPECT_EQ(screen_attr(3, 27), 0x1F);
    EXPECT_EQ(screen_attr(3, 30), 0x17);
    EXPECT_EQ(screen_text(4, 14, 57), "╠" + repeat("═", 13) + "╤" + repeat("═", 13) + "╤" + repeat("═", 14) + "╣");
    for (int r = 5; r <= 14; ++r) {
        EXPECT_EQ(screen_text(r, 28, 28), "│");
        EXPECT_EQ(screen_text(r, 42, 42), "│");
    }
    EXPECT_EQ(screen_text(15, 14, 57), "╟" + repeat("─", 13) + "┴" + repeat("─", 13) + "┴" + repeat("─", 14) + "╢");
    EXPECT_EQ(screen_text(17, 14, 57), "╟" + repeat("─", 42) + "╢");
    EXPECT_EQ(screen_text(19, 14, 57), "╚" + repeat("═", 42) + "╝");
    EXPECT_EQ(path_row(), padded(t.root()));
    EXPECT_EQ(slot_text(0), "..           ");
    EXPECT_EQ(slot_text(1), "WORK         ");
    // WORK comes before home because uppercase letters sort ahead of lowercase ones.
    EXPECT_EQ(slot_text(2), "home         ");
    EXPECT_EQ(slot_text(3), "PROG      DBG");
    EXPECT_EQ(slot_text(4), std::string(13, ' '));
    EXPECT_EQ(screen_attr(slot_row(3), slot_col(3)), 0x17);
    const std::string help = " Перемещение : Up, Dn, Left, Right;  Смена диска : Tab;  Выбор файла : Enter.";
    // The 77 is the text's width in columns; help.size() would count bytes, and each Cyrillic
    // letter has two.
    EXPECT_EQ(screen_text(24), help + std::string(80 - 77, ' '));
    EXPECT_EQ(screen_attr(24, 79), 0x17);

    EXPECT_EQ(p.run(), t.path("PROG.DBG"));
    EXPECT_FALSE(s.keys().cursor_visible);
    // Before the first key entry 0 was highlighted, before the last one entry 3.
    EXPECT_EQ(cell_attr(shot_cell(s.keys().before_key.front(), slot_row(0), slot_col(0))), 0x07);
    // Offset 12 is the slot's last column, so this also shows that the highlight spans the full 13
    // cells.
    EXPECT_EQ(cell_attr(shot_cell(s.keys().before_key.back(), slot_row(3), slot_col(3) + 12)), 0x07);
    EXPECT_EQ(cell_attr(shot_cell(s.keys().before_key.back(), slot_row(0), slot_col(0))), 0x17);
}

TEST(FilePickerLayout, WithoutAHelpLineRowTwentyFourIsLeftAlone) {
    TempTree t;
    t.file("PROG.DBG");
    t.file("Main.ASM");
    // This directory is never created, which is why the strip below shows no '~' label.
    fs_set_home(t.path("nohome").c_str());
    t.enter();
    SnapshotScreen s;
    // Fills the screen first, so that a picker clearing or drawing on row 24 would show up.
    scr_fill(make_cell('x', 0x4E), 0, 0, 24, 79);
    s.keys().push({key::AltF1, key::Down, key::Enter});
    TestPicker p(kAsmFiles);
    EXPECT_EQ(screen_text(3, 16, 36), "Drive:      /        ");
    EXPECT_EQ(slot_text(0), "..           ");
    EXPECT_EQ(slot_text(1), "Main      ASM");
    EXPECT_EQ(slot_text(2), std::string(13, ' '));
    EXPECT_EQ(screen_text(24), std::string(80, 'x'));
    // Alt+F1 means nothing here: Down and Enter pick the source.
    EXPECT_EQ(p.run(), t.path("Main.ASM"));
}

TEST(FilePickerLayout, StripShowsArrowsWhenLabelsAreHidden) {
    // Two drives never fill the strip; a record with ten shows the rule.
    SnapshotScreen s;
    FilePicker p;
    p.drive_count = 10;
    p.labels.reset(new DriveLabel[10]);
    for (int i = 0; i < 10; ++i) {
        p.labels[i].text[0] = p.labels[i].text[2] = ' ';
        p.labels[i].text[1] = static_cast<char>('C' + i);
    }
    struct Case {
        int first, current;
        const char* shown;
    } cases[] = {
        {0, 0, "Drive:      C  D  E  F  G  H  I   ►"},
        {2, 5, "Drive:   ◄  E  F  G  H  I  J  K   ►"},
        {3, 9, "Drive:   ◄  F  G  H  I  J  K  L    "},
    };
    // Seven labels fit. The right arrow appears while first_drive + 7 is below 10: 2 + 7 = 9 still
    // hides one drive, 3 + 7 = 10 hides none.
    for (const Case& c : cases) {
        p.first_drive = c.first;
        p.current_drive = c.current;
        picker_draw_strip(p);
        EXPECT_EQ(screen_text(3, 16, 50), c.shown);
        int col = 27 + 3 * (c.current - c.first);
        EXPECT_EQ(screen_attr(3, col), 0x1F);
        // Compares with a label that is not current: the second if the first is highlighted,
        // otherwise the first.
        EXPECT_EQ(screen_attr(3, col == 27 ? 30 : 27), 0x17);
    }
}

TEST(FilePickerLayout, DestroyPutsTheScreenBackAndKeepsTheWorkingDirectory) {
    TempTree t;
    t.dir("WORK");
    t.file("WORK/a.asm");
    t.enter();
    SnapshotScreen s;
    scr_fill(make_cell('x', 0x4E), 0, 0, 24, 79);
    // One odd cell under the window, so that refilling the area with a uniform background would
    // not pass for restoring it.
    scr_poke(10, 30, make_cell('y', 0x21));
    std::vector<Cell> before;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) before.push_back(scr_peek(r, c));
    {
        // Down and Enter move the picker into WORK before Esc cancels, so the working directory
        // check at the end means something. The inner block destroys the picker before the screen
        // is read again.
        s.keys().push({key::Down, key::Enter, key::Esc});
        TestPicker p(kAsmFiles);
        EXPECT_EQ(p.run(), "<none>");
    }
    std::vector<Cell> after;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) after.push_back(scr_peek(r, c));
    EXPECT_EQ(after, before);
    EXPECT_EQ(scr_hide_count(), 0);
    char buf[PATH_MAX];
    EXPECT_EQ(std::string(getcwd(buf, sizeof buf)), t.root());
}

TEST(FilePickerDirectories, EnterADirectoryAndComeBackWithParent) {
    TempTree t;
    t.dir("WORK");
    t.file("WORK/inner.asm");
    t.file("top.asm");
    t.enter();
    SnapshotScreen s;
    // Down and Enter open WORK, Enter on ".." returns, and the same two keys open WORK again
    // before Down and Enter pick the file. This works only if the list restarts at entry 0 after
    // each change; staying on WORK would pick top.asm.
    s.keys().push({key::Down, key::Enter, key::Enter, key::Down, key::Enter, key::Down, key::Enter});
    TestPicker p(kAsmFiles);
    EXPECT_EQ(p.run(), t.path("WORK/inner.asm"));
    const auto& shots = s.keys().before_key;
    ASSERT_EQ(shots.size(), 7u);
    // Reads a slot from a saved shot, as slot_text does from the live screen.
    auto text_in = [&](const ScreenShot& sc, int slot) {
        std::string out;
        for (int c = 0; c < 13; ++c)
            out += cp866::encode_utf8(cp866::glyph(cell_char(shot_cell(sc, slot_row(slot), slot_col(slot) + c))));
        return out;
    };
    // Inside WORK: "..", then the source; the list starts at entry 0.
    EXPECT_EQ(text_in(shots[2], 0), "..           ");
    EXPECT_EQ(text_in(shots[2], 1), "inner     asm");
    EXPECT_EQ(text_in(shots[2], 2), std::string(13, ' '));
    EXPECT_EQ(cell_attr(shot_cell(shots[2], slot_row(0), slot_col(0))), 0x07);
    // ".." went back up.
    EXPECT_EQ(text_in(shots[3], 1), "WORK         ");
    EXPECT_EQ(text_in(shots[3], 2), "top       asm");
}

TEST(FilePickerDirectories, RootHasNoParentEntry) {
    // Creates no files; its destructor restores the working directory that chdir changes below.
    TempTree t;
    (void)!chdir("/");
    SnapshotScreen s;
    TestPicker p(kAsmFiles);
    ASSERT_FALSE(p->failed);
    // With an empty list the loop below would check nothing.
    ASSERT_GT(p->entry_count, 0);
    for (int i = 0; i < p->entry_count; ++i) EXPECT_NE(p->entries[i].name, "..");
    EXPECT_NE(slot_text(0), "..           ");
    EXPECT_EQ(path_row(), "/" + std::string(38, ' '));
}

TEST(FilePickerNames, LongNameIsShortenedOnScreenAndReturnedWhole) {
    TempTree t;
    t.file("a_really_long_program_name.asm");
    t.enter();
    SnapshotScreen s;
    s.keys().push({key::Down, key::Enter});
    TestPicker p(kAsmFiles);
    // The name part has nine columns: eight characters and "~" when it is too long, then a space
    // and the extension.
    EXPECT_EQ(slot_text(1), "a_really~ asm");
    EXPECT_EQ(p.run(), t.path("a_really_long_program_name.asm"));
}

TEST(FilePickerNames, PathDisplayOfFortyFiveCharacters) {
    TempTree t;
    // Together with the root and one slash this makes exactly 45 characters, so the temporary root
    // must be shorter than 44.
    std::string sub(45 - t.root().size() - 1, 'd');
    t.dir(sub);
    t.enter(sub);
    std::string path = t.path(sub);
    ASSERT_EQ(path.size(), 45u);
    SnapshotScreen s;
    TestPicker p(kAsmFiles);
    // Keeps the first 20 and last 15 characters and drops the ten between: 20 + 3 + 15 = 38, plus
    // one blank in the 39-cell row.
    EXPECT_EQ(path_row(), path.substr(0, 20) + "..." + path.substr(30) + " ");
}

TEST(FilePickerNames, ListStopsAtSixHundredEntries) {
    TempTree t;
    // Starting at 1000 keeps every number at four digits, so name order equals numeric order.
    for (int i = 0; i < 650; ++i) t.file("f" + std::to_string(1000 + i) + ".asm");
    t.enter();
    SnapshotScreen s;
    TestPicker p(kAsmFiles);
    ASSERT_EQ(p->entry_count, 600);
    EXPECT_EQ(p->entries[0].name, "..");
    // ".." counts towards the limit, leaving room for 599 files, f1000 to f1598.
    EXPECT_EQ(p->entries[599].name, "f1598.asm");
}

}  // namespace
