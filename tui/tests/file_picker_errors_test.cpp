/*
 * Drives the file picker with queued keys over temporary trees and checks what it shows and
 * returns when a directory cannot be read. The failure comes from an injected read fault, from
 * chmod or from removing the directory during the run. The screen is captured before each key, so
 * shots[i] is what the user saw when key i was about to be read. The retry box is expected where a
 * DiskErrorGuard is alive; without one the picker goes back quietly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/cp866.h"
#include "tui/file_picker.h"
#include "tui/tests/file_picker_tree.h"

namespace {

bool box_shown(const ScreenShot& s) {
    // Corner column 65 tells this box from the wider one, whose corner is at 67; 0x47 is light
    // grey on red.
    return shot_text(s, 7, 7, 7) == "┌" && shot_text(s, 9, 65, 65) == "┘" && cell_attr(shot_cell(s, 8, 9)) == 0x47;
}

// A tree with an unreadable directory "locked" (holding x.asm, x.dbg) beside a.asm.
void make_tree(const TempTree& t) {
    t.dir("locked");
    // One .asm and one .dbg in each directory: under either filter one Down from ".." reaches
    // "locked", and inside it one Down reaches the file.
    t.file("locked/x.asm");
    t.file("locked/x.dbg");
    t.file("a.asm");
    t.file("a.dbg");
    t.enter();
}

TEST(FilePickerErrors, RetryBoxRetriesWithEnterUntilTheDirectoryCanBeRead) {
    struct Case {
        const PickerOptions& options;
        const char* message;
        const char* file;
    } cases[] = {
        {kDbgFiles, "Не могу прочитать диск ! Enter - повтор, ESC - отмена.", "locked/x.dbg"},
        {kAsmFiles, "Отказано в доступе ! Enter - повтор, ESC - отмена.", "locked/x.asm"},
    };
    for (const Case& c : cases) {
        TempTree t;
        make_tree(t);
        int faults = 2;
        // The checks see 2, 1 and 0, so two reads fail and the third succeeds, leaving -1. A
        // fourth read would leave -2 and fail the count below.
        fs_set_read_fault([&](const std::string& dir) { return dir == t.path("locked") && faults-- > 0; });
        SnapshotScreen s;
        // Other keys in the box are ignored; Enter retries.
        s.keys().push({key::Down, key::Enter, key::Space, key::Enter, key::Enter, key::Down, key::Enter});
        TestPicker p(c.options);
        DiskErrorGuard guard;
        EXPECT_EQ(p.run(), t.path(c.file));
        const auto& shots = s.keys().before_key;
        ASSERT_EQ(shots.size(), 7u);
        EXPECT_FALSE(box_shown(shots[1]));
        for (int i : {2, 3, 4}) EXPECT_TRUE(box_shown(shots[i])) << i;
        // The 54 columns fit the longer message exactly; the other has 50, so the text is cut to
        // the message's length in bytes before comparing.
        EXPECT_EQ(shot_text(shots[2], 8, 9, 9 + 53).substr(0, std::string(c.message).size()), c.message);
        EXPECT_FALSE(box_shown(shots[5]));
        // The list text that the box covered is back.
        EXPECT_EQ(shot_text(shots[5], 8, 9, 12), shot_text(shots[0], 8, 9, 12));
        EXPECT_EQ(faults, -1);
    }
}

// Esc in the box gives up the directory: the picker goes back to where it started.
void expect_give_up(const TempTree& t, SnapshotScreen& s, bool box_expected) {
    s.keys().push({key::Down, key::Enter});
    if (box_expected) s.keys().push(key::Esc);
    s.keys().push(key::Esc);
    TestPicker p(kAsmFiles);
    DiskErrorGuard guard;
    EXPECT_EQ(p.run(), "<none>");
    const auto& shots = s.keys().before_key;
    ASSERT_EQ(shots.size(), box_expected ? 4u : 3u);
    if (box_expected) { EXPECT_TRUE(box_shown(shots[2])); }
    EXPECT_FALSE(box_shown(shots.back()));
    EXPECT_FALSE(p->failed);
    EXPECT_EQ(p->path, t.root());
    // The entries are "..", "locked" and "a.asm"; the filter hides a.dbg.
    EXPECT_EQ(p->entry_count, 3);
    EXPECT_EQ(slot_text(1), "locked       ");
    EXPECT_EQ(p->selected, 0);
    EXPECT_EQ(screen_attr(slot_row(0), slot_col(0)), 0x07);
    EXPECT_FALSE(fs_disk_error());
}

TEST(FilePickerErrors, EscInTheRetryBoxGivesUp) {
    TempTree t;
    make_tree(t);
    fs_set_read_fault([&](const std::string& dir) { return dir == t.path("locked"); });
    SnapshotScreen s;
    expect_give_up(t, s, true);
}

TEST(FilePickerErrors, DirectoryWithoutPermissionShowsTheRetryBox) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    TempTree t;
    make_tree(t);
    // The same outcome is expected from real permission bits as from the injected fault.
    ASSERT_EQ(chmod(t.path("locked").c_str(), 0), 0);
    SnapshotScreen s;
    expect_give_up(t, s, true);
}

TEST(FilePickerErrors, WithoutTheGuardAnUnreadableDirectoryIsLeftQuietly) {
    TempTree t;
    make_tree(t);
    fs_set_read_fault([&](const std::string& dir) { return dir == t.path("locked"); });
    SnapshotScreen s;
    s.keys().push({key::Down, key::Enter, key::Esc});
    TestPicker p(kAsmFiles);
    EXPECT_EQ(p.run(), "<none>");
    for (const auto& shot : s.keys().before_key) EXPECT_FALSE(box_shown(shot));
    EXPECT_EQ(p->path, t.root());
    EXPECT_EQ(p->entry_count, 3);
}

TEST(FilePickerErrors, DirectoryGoneUnderThePickerShowsBothBoxes) {
    TempTree t;
    t.dir("gone/sub");
    t.file("a.asm");
    t.enter();
    SnapshotScreen s;
    s.keys().on_key_wait = [&](size_t n) {
        // By now the picker is inside "gone", so it loses its current directory as well as the
        // "sub" it is about to open.
        if (n == 3) std::filesystem::remove_all(t.path("gone"));
    };
    s.keys().push({key::Down, key::Enter, key::Down, key::Enter, key::Esc, key::Esc, key::Esc});
    TestPicker p(kDbgFiles);
    DiskErrorGuard guard;
    EXPECT_EQ(p.run(), "<none>");
    const auto& shots = s.keys().before_key;
    ASSERT_EQ(shots.size(), 7u);
    // Reading the current directory has the wider box, the search the narrower.
    EXPECT_EQ(shot_text(shots[4], 9, 67, 67), "┘");
    // The first Esc closed the wide box and brought up the narrow one; the second returns to the
    // root, and the third leaves the picker.
    EXPECT_EQ(shot_text(shots[5], 9, 65, 65), "┘");
    EXPECT_NE(shot_text(shots[5], 9, 67, 67), "┘");
    EXPECT_FALSE(box_shown(shots[6]));
    EXPECT_EQ(p->path, t.root());
    EXPECT_EQ(p->entry_count, 1);  // "..": no ".dbg" file there
    EXPECT_FALSE(p->failed);
}

TEST(FilePickerErrors, UnreadableStartDirectoryFailsThePicker) {
    TempTree t;
    make_tree(t);
    // Set before the picker is built, because the first read happens in its construction.
    fs_set_read_fault([&](const std::string& dir) { return dir == t.root(); });
    SnapshotScreen s;
    s.keys().push(key::Enter);
    TestPicker p(kAsmFiles);
    ASSERT_TRUE(p.get());
    EXPECT_TRUE(p->failed);
    EXPECT_EQ(p.run(), "<none>");
    // The Enter is still queued: run() returned without reading a key.
    EXPECT_EQ(s.keys().pending(), 1u);
}

TEST(FilePickerErrors, StartDirectoryLostDuringTheRunLeavesOnlyEsc) {
    TempTree t;
    make_tree(t);
    bool broken = false;
    fs_set_read_fault([&](const std::string& dir) { return broken && (dir == t.root() || dir == t.path("locked")); });
    SnapshotScreen s;
    s.keys().push({key::Down, key::Enter, key::Up, key::Enter, key::Tab, key::Enter, key::Esc});
    TestPicker p(kAsmFiles);
    // Switched on only after construction, so the picker starts with a good list. Opening "locked"
    // then fails, and so does the return to the root.
    broken = true;
    EXPECT_EQ(p.run(), "<none>");
    EXPECT_TRUE(p->failed);
    EXPECT_EQ(p->entry_count, 0);
    // Up, Enter, Tab and Enter on the empty list must not end the run; if one did, later keys
    // would still be pending.
    EXPECT_EQ(s.keys().pending(), 0u);
    EXPECT_EQ(slot_text(0), std::string(13, ' '));
}

}  // namespace
