/*
 * Feeds scripted keys to the file picker on a headless screen and checks where the selection, the
 * scroll position and the drive end up. A test builds a TempTree, makes it the working directory,
 * queues keys on a SnapshotScreen and then creates the picker, because the picker lists the
 * directory that is current when it is made. The outcome is read from the picker's own fields,
 * from the final screen and, for moments in between, from the copies kept before each key read.
 * Each script ends in an Esc or an Enter that closes the picker, so that run() returns.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tui/file_picker.h"
#include "tui/tests/file_picker_tree.h"

namespace {

// A directory of `count` entries: ".." and count - 1 sources.
void make_entries(const TempTree& t, int count) {
    // Two-digit numbers keep name order equal to number order: for a count of 45 the files are
    // f00.asm to f43.asm, and list entry n above 0 is file n - 1. A count of 1 makes no file and
    // leaves just "..".
    for (int i = 0; i < count - 1; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.asm", i);
        t.file(name);
    }
}

// Exactly one slot is highlighted, the selected entry's, and it shows that entry.
void expect_one_highlight(const FilePicker& p) {
    int highlighted = 0;
    // Looks at the first cell of all slots, empty ones too, so a highlight left behind by a move
    // raises the count.
    for (int k = 0; k < kListSlots; ++k)
        if (screen_attr(slot_row(k), slot_col(k)) == 0x07) ++highlighted;
    EXPECT_EQ(highlighted, 1);
    // The slot is the distance from the first entry shown: with first_entry 15 and selected 44 it
    // is 29. The two assertions stop here before a slot off the screen is read.
    int k = p.selected - p.first_entry;
    ASSERT_GE(k, 0);
    ASSERT_LT(k, kListSlots);
    // Cell 12 is the last of a slot's 13, so the highlight has to span the slot's whole width.
    EXPECT_EQ(screen_attr(slot_row(k), slot_col(k) + 12), 0x07);
    EXPECT_EQ(slot_text(k), std::string(p.entries[p.selected].display));
    // Slot 0 is compared as well, which catches a list that scrolled in the fields but was not
    // redrawn.
    EXPECT_EQ(slot_text(0), std::string(p.entries[p.first_entry].display));
}

struct Move {
    int count;
    std::vector<std::pair<KeyCode, int>> keys;  // key, times
    int first, selected;
};

TEST(FilePickerKeys, MovingAndScrolling) {
    using namespace key;
    // A column holds ten slots, so Right and Left move by ten. With 40 entries a view shifted by
    // ten is still full (10 + 30 = 40) and the cursor goes from 20 to 30. With 39 it would not be,
    // so the view stops at 39 - 30 = 9 and the cursor goes to the last entry, 38.
    const Move moves[] = {
        {45, {{Down, 29}}, 0, 29},
        {45, {{Down, 30}}, 1, 30},  // from slot 29 by one entry
        {45, {{Down, 30}, {Up, 29}}, 1, 1},
        {45, {{Down, 30}, {Up, 30}}, 0, 0},  // from slot 0 back by one
        {45, {{Down, 50}}, 15, 44},
        {45, {{Up, 1}}, 0, 0},
        {45, {{Right, 2}}, 0, 20},
        {45, {{Right, 3}}, 10, 30},  // third column: by a column
        {45, {{Right, 4}}, 15, 44},  // too few left: the last 30
        {45, {{Right, 5}}, 15, 44},
        {40, {{Right, 3}}, 10, 30},
        {39, {{Right, 3}}, 9, 38},
        {25, {{Right, 2}}, 0, 20},
        {25, {{Right, 3}}, 0, 24},  // thirty or fewer: the last one
        {15, {{Right, 1}}, 0, 10},
        {15, {{Right, 2}}, 0, 14},  // no entry ten on: the last one
        {45, {{Right, 4}, {Left, 1}}, 15, 34},
        {45, {{Right, 4}, {Left, 2}}, 15, 24},
        {45, {{Right, 4}, {Left, 3}}, 5, 14},  // first column: back by a column
        {45, {{Right, 4}, {Left, 4}}, 0, 0},   // fewer than ten before: entry 0
        {45, {{Down, 3}, {Left, 1}}, 0, 0},
        {45, {{Right, 1}, {Down, 2}, {Left, 1}}, 0, 2},
        {1, {{Down, 1}, {Right, 1}}, 0, 0},
    };
    for (const Move& m : moves) {
        // Tree, screen and picker are new for each case. They go in reverse order: the picker
        // while its screen still exists, the tree last.
        TempTree t;
        make_entries(t, m.count);
        t.enter();
        SnapshotScreen s;
        for (auto [k, times] : m.keys)
            for (int i = 0; i < times; ++i) s.keys().push(k);
        s.keys().push(key::Esc);
        TestPicker p(kAsmFiles);
        ASSERT_EQ(p->entry_count, m.count);
        // Esc returns no path but leaves the fields and the window as they were; they go only when
        // TestPicker is destroyed, so they can be checked below.
        EXPECT_EQ(p.run(), "<none>");
        SCOPED_TRACE("count " + std::to_string(m.count) + ", case ending at " + std::to_string(m.selected));
        EXPECT_EQ(p->first_entry, m.first);
        EXPECT_EQ(p->selected, m.selected);
        expect_one_highlight(*p.get());
    }
}

TEST(FilePickerKeys, TabThenEscLeavesDriveAndListAsTheyWere) {
    for (KeyCode leave : {key::Esc, key::Tab}) {
        TempTree t;
        t.dir("home");
        t.file("a.asm");
        fs_set_home(t.path("home").c_str());
        t.enter();
        SnapshotScreen s;
        // before_key[n] is the screen after n keys: shots[2] follows Down and Tab, shots[3]
        // follows Right. Up is pressed in drive mode and must not move the list, which stays on
        // entry 1.
        s.keys().push({key::Down, key::Tab, key::Right, key::Up, leave, key::Esc});
        TestPicker p(kAsmFiles);
        EXPECT_EQ(p.run(), "<none>");
        const auto& shots = s.keys().before_key;
        ASSERT_EQ(shots.size(), 6u);
        // In drive mode the cursor is on the label and the entry is plain.
        EXPECT_EQ(cell_attr(shot_cell(shots[2], 3, 27)), 0x0F);
        EXPECT_EQ(cell_attr(shot_cell(shots[2], slot_row(1), slot_col(1))), 0x17);
        EXPECT_EQ(cell_attr(shot_cell(shots[3], 3, 27)), 0x17);
        EXPECT_EQ(cell_attr(shot_cell(shots[3], 3, 30)), 0x0F);
        EXPECT_EQ(p->current_drive, 0);
        EXPECT_EQ(p->selected, 1);
        EXPECT_EQ(p->entry_count, 3);
        // Attribute 0x1F marks the current drive's label and 0x17 the other one; the 0x0F of the
        // drive cursor must be gone.
        EXPECT_EQ(screen_attr(3, 27), 0x1F);
        EXPECT_EQ(screen_attr(3, 30), 0x17);
        expect_one_highlight(*p.get());
    }
}

TEST(FilePickerKeys, ChangeDriveToRootAndBack) {
    TempTree t;
    t.dir("home/proj");
    t.file("home/proj/a.asm");
    fs_set_home(t.path("home").c_str());
    t.enter("home/proj");
    SnapshotScreen s;
    // The first three keys switch to "/", the next three back to "~". Down and Enter then pick
    // a.asm, which works only if "~" reopens in home/proj and not in home.
    s.keys().push({key::Tab, key::Left, key::Enter, key::Tab, key::Right, key::Enter, key::Down, key::Enter});
    TestPicker p(kAsmFiles);
    EXPECT_EQ(screen_attr(3, 30), 0x1F);  // started under home
    EXPECT_EQ(p.run(), t.path("home/proj/a.asm"));
    const auto& root = s.keys().before_key[3];
    std::string path;
    // All 39 cells of the path row are compared, so a remainder of the longer path shown earlier
    // would be found.
    for (int c = 16; c < 16 + 39; ++c) path += static_cast<char>(cell_char(shot_cell(root, 16, c)));
    EXPECT_EQ(path, "/" + std::string(38, ' '));
    EXPECT_NE(cell_char(shot_cell(root, slot_row(0), slot_col(0) + 1)), '.');
    EXPECT_EQ(cell_attr(shot_cell(root, 3, 27)), 0x1F);
    EXPECT_EQ(cell_attr(shot_cell(root, 3, 30)), 0x17);
    EXPECT_EQ(cell_attr(shot_cell(root, slot_row(0), slot_col(0))), 0x07);
}

TEST(FilePickerKeys, AltF1ChangesDriveWhenAsked) {
    TempTree t;
    t.dir("home");
    t.file("home/h.dbg");
    fs_set_home(t.path("home").c_str());
    t.enter();
    SnapshotScreen s;
    // With kDbgFiles, Alt+F1 opens the drive strip as Tab does. Drive "~" was not used before, so
    // it opens at home itself, where h.dbg follows "..".
    s.keys().push({key::AltF1, key::Right, key::Enter, key::Down, key::Enter});
    TestPicker p(kDbgFiles);
    EXPECT_EQ(p.run(), t.path("home/h.dbg"));
    EXPECT_EQ(p->current_drive, 1);
}

TEST(FilePickerKeys, RefusedDriveIsMarkedAndTheListStays) {
    TempTree t;
    t.dir("home");
    t.file("a.asm");
    fs_set_home(t.path("home").c_str());
    t.enter();
    SnapshotScreen s;
    s.keys().push({key::Down, key::Tab, key::Right, key::Enter, key::Esc});
    TestPicker p(kAsmFiles);
    // The directory goes after the picker is made: the strip already offers "~", and the change
    // fails only at Enter.
    std::filesystem::remove(t.path("home"));
    EXPECT_EQ(p.run(), "<none>");
    EXPECT_EQ(screen_attr(3, 30), 0x37);
    EXPECT_EQ(screen_attr(3, 27), 0x1F);
    EXPECT_EQ(p->current_drive, 0);
    EXPECT_EQ(p->selected, 1);
    // Slot 2 still holds a.asm because the deleted home keeps slot 1: the list is not read again
    // after a refusal.
    EXPECT_EQ(slot_text(2), "a         asm");
    expect_one_highlight(*p.get());
}

TEST(FilePickerKeys, EscGivesBackNothingAndOtherKeysAreIgnored) {
    TempTree t;
    t.file("a.asm");
    t.enter();
    SnapshotScreen s;
    s.keys().push({key::F1, key::PgDn, key::Space, key::Esc});
    TestPicker p(kAsmFiles);
    EXPECT_EQ(p.run(), "<none>");
    // An empty queue shows that the three other keys were read and dropped, and that none of them
    // ended the run before Esc.
    EXPECT_EQ(s.keys().pending(), 0u);
    EXPECT_EQ(p->selected, 0);
}

}  // namespace
