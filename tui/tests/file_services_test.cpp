/*
 * Checks directory listing, the two drives and the name helpers, mostly against real temporary
 * trees. A drive is a starting point, '/' or the home directory given to fs_set_home, and a
 * FileServices record remembers a directory for each, apart from the process's own. Failures show
 * in two ways: the call returns false, and between fs_guard_enter and fs_guard_leave it also
 * raises the flag that fs_disk_error reads. Home, read fault and guard are not tied to a record
 * and would carry over between tests; TempTree's destructor resets the first two, while each test
 * has to leave the guard itself.
 */
#include "tui/file_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/cp866.h"
#include "tui/tests/file_picker_tree.h"

namespace {

// The slash put after directories lets one comparison check both the order and the kind of each
// entry.
std::vector<std::string> names(const std::vector<DirEntry>& list) {
    std::vector<std::string> out;
    for (const DirEntry& e : list) out.push_back(e.name + (e.is_dir ? "/" : ""));
    return out;
}

TEST(FileServicesList, DirectoriesFirstThenMatchingFilesEachInNameOrder) {
    TempTree t;
    for (const char* d : {"beta", "Alpha", ".git", "d.asm"}) t.dir(d);
    // Of these only z.asm, A.ASM and m.Asm match ".asm": case is ignored, names starting with a
    // dot are hidden, and "asm" without a dot has no extension.
    for (const char* f : {"z.asm", "A.ASM", "m.Asm", "b.dbg", "c.txt", ".h.asm", "noext", "asm"}) t.file(f);
    std::filesystem::create_directory_symlink(t.path("beta"), t.path("link"));
    std::filesystem::create_symlink(t.path("z.asm"), t.path("y.asm"));
    // A link whose target does not exist is left out, while y.asm, which leads to a regular file,
    // is listed and link counts as a directory.
    std::filesystem::create_symlink(t.path("nowhere"), t.path("gone.asm"));
    // A FIFO with a matching name must not be listed, since it is not a regular file.
    ASSERT_EQ(mkfifo(t.path("pipe.asm").c_str(), 0600), 0);

    std::vector<DirEntry> list;
    ASSERT_TRUE(fs_list_dir(t.root(), ".asm", list));
    EXPECT_EQ(names(list), (std::vector<std::string>{"../", "Alpha/", "beta/", "d.asm/", "link/", "A.ASM", "m.Asm",
                                                     "y.asm", "z.asm"}));
    // The extension filters files only; the directories are the same as before, d.asm among them.
    ASSERT_TRUE(fs_list_dir(t.root(), ".dbg", list));
    EXPECT_EQ(names(list), (std::vector<std::string>{"../", "Alpha/", "beta/", "d.asm/", "link/", "b.dbg"}));
    ASSERT_TRUE(fs_list_dir(t.root(), ".dbg .txt", list));  // several extensions
    EXPECT_EQ(names(list), (std::vector<std::string>{"../", "Alpha/", "beta/", "d.asm/", "link/", "b.dbg", "c.txt"}));
}

TEST(FileServicesList, RootHasNoParentEntry) {
    std::vector<DirEntry> list;
    ASSERT_TRUE(fs_list_dir("/", ".asm", list));
    ASSERT_FALSE(list.empty());
    for (const DirEntry& e : list) EXPECT_NE(e.name, "..");
}

TEST(FileServicesList, UnreadableDirectoryRaisesTheFlagOnlyUnderAGuard) {
    TempTree t;
    t.dir("locked");
    // The lambda refers to t, which is fine because TempTree's destructor removes the fault before
    // its members are destroyed.
    fs_set_read_fault([&](const std::string& dir) { return dir == t.path("locked"); });
    std::vector<DirEntry> list;
    EXPECT_FALSE(fs_list_dir(t.path("locked"), ".asm", list));
    EXPECT_FALSE(fs_disk_error());

    fs_guard_enter();
    // The fault matches only the locked path, so the root stays readable; a successful call leaves
    // the flag down.
    EXPECT_TRUE(fs_list_dir(t.root(), ".asm", list));
    EXPECT_FALSE(fs_disk_error());
    EXPECT_FALSE(fs_list_dir(t.path("locked"), ".asm", list));
    // The list still held the root's entries from the call above, so a failed call empties it.
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(fs_disk_error());
    fs_clear_disk_error();
    EXPECT_FALSE(fs_disk_error());
    // Fails once more so that the flag is up again when the guard is left, which has to lower it.
    EXPECT_FALSE(fs_list_dir(t.path("locked"), ".asm", list));
    fs_guard_leave();
    EXPECT_FALSE(fs_disk_error());
}

TEST(FileServicesList, DirectoryWithoutReadPermission) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    TempTree t;
    t.dir("locked");
    ASSERT_EQ(chmod(t.path("locked").c_str(), 0), 0);
    std::vector<DirEntry> list;
    // Until fs_guard_leave the checks are EXPECT: a failed ASSERT would return from the test with
    // the guard still entered.
    fs_guard_enter();
    EXPECT_FALSE(fs_list_dir(t.path("locked"), ".asm", list));
    EXPECT_TRUE(fs_disk_error());
    fs_guard_leave();
}

TEST(FileServicesDrives, StartDriveIsTheOneTheWorkingDirectoryLiesUnder) {
    TempTree t;
    t.dir("home/proj");
    t.dir("homework");
    fs_set_home(t.path("home").c_str());

    // "homework" begins with the same letters as "home" but is not inside it, so the match has to
    // end at a path separator. The empty string stands for the tree's root.
    struct Case {
        const char* where;
        int drive;
    } cases[] = {{"home/proj", 1}, {"home", 1}, {"homework", 0}, {"", 0}};
    for (const Case& c : cases) {
        t.enter(c.where);
        FileServices fs;
        fs_open(fs);
        EXPECT_EQ(fs.current, c.drive) << c.where;
        std::string dir;
        EXPECT_TRUE(fs_current_dir(fs, dir));
        EXPECT_EQ(dir, t.path(c.where));
        EXPECT_EQ(fs.drives[0].letter, '/');
        EXPECT_EQ(fs.drives[1].letter, '~');
        EXPECT_EQ(fs.drives[1].root, t.path("home"));
    }
}

TEST(FileServicesDrives, EachDriveKeepsItsOwnDirectory) {
    TempTree t;
    t.dir("home/proj");
    t.dir("other");
    fs_set_home(t.path("home").c_str());
    t.enter("home/proj");
    FileServices fs;
    fs_open(fs);
    std::string dir;

    // The record opened on drive 1, because home/proj lies under home. Drive 0 has not been
    // visited yet and therefore starts at "/".
    ASSERT_TRUE(fs_set_drive(fs, 0));
    ASSERT_TRUE(fs_current_dir(fs, dir));
    EXPECT_EQ(dir, "/");
    ASSERT_TRUE(fs_change_dir(fs, t.path("other")));
    // A failed change must keep the old directory; the last look at drive 0 still finds "other".
    EXPECT_FALSE(fs_change_dir(fs, t.path("missing")));
    ASSERT_TRUE(fs_set_drive(fs, 1));
    ASSERT_TRUE(fs_current_dir(fs, dir));
    EXPECT_EQ(dir, t.path("home/proj"));
    ASSERT_TRUE(fs_set_drive(fs, 0));
    ASSERT_TRUE(fs_current_dir(fs, dir));
    EXPECT_EQ(dir, t.path("other"));

    // The process's own working directory is never touched.
    char buf[PATH_MAX];
    EXPECT_EQ(std::string(getcwd(buf, sizeof buf)), t.path("home/proj"));
}

TEST(FileServicesDrives, MissingHomeCannotBeMadeCurrent) {
    TempTree t;
    fs_set_home(t.path("nohome").c_str());
    t.enter();
    FileServices fs;
    fs_open(fs);
    EXPECT_EQ(fs.current, 0);
    // The drive exists in the table but its directory does not, so the switch fails and the
    // current drive stays 0. Index 2 is past the two drives.
    EXPECT_FALSE(fs_set_drive(fs, 1));
    EXPECT_EQ(fs.current, 0);
    EXPECT_FALSE(fs_set_drive(fs, 2));
}

TEST(FileServicesDrives, VanishedDirectoryRaisesTheFlag) {
    TempTree t;
    t.dir("gone");
    t.enter();
    FileServices fs;
    fs_open(fs);
    ASSERT_TRUE(fs_change_dir(fs, t.path("gone")));
    std::filesystem::remove(t.path("gone"));
    fs_guard_enter();
    // A recognisable value, to show that the output string is left untouched on failure.
    std::string dir = "before";
    EXPECT_FALSE(fs_current_dir(fs, dir));
    EXPECT_EQ(dir, "before");
    EXPECT_TRUE(fs_disk_error());
    fs_guard_leave();
}

// ".." removes the last component instead of being appended, and the parent of "/" is "/" itself.
// Joining to "/" adds no second slash.
TEST(FileServicesNames, Join) {
    struct Case {
        const char *dir, *name, *joined;
    } cases[] = {
        {"/", "a", "/a"}, {"/a", "b", "/a/b"}, {"/a", "..", "/"}, {"/a/b", "..", "/a"}, {"/", "..", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(fs_join(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
}

// An extension of up to three characters is set flush right and the stem gets the rest less one
// space: 13 - 1 - 3 = 9 columns for "asm", 13 - 1 - 2 = 10 for "gz". A stem that is too long loses
// its tail to "~". A longer extension, as in "dir.longext", is not split off. Characters that
// cannot be shown become one "?" each.
TEST(FileServicesNames, DisplayNames) {
    struct Case {
        const char* name;
        bool is_dir;
        const char* shown;  // UTF-8
    } cases[] = {
        {"prog.dbg", false, "prog      dbg"},
        {"PROG.DBG", false, "PROG      DBG"},
        {"x.asm", false, "x         asm"},
        {"abcdefghi.asm", false, "abcdefghi asm"},
        {"a_really_long_program_name.asm", false, "a_really~ asm"},
        {"A_Really_Long_Name.ASM", false, "A_Really~ ASM"},
        {"my prog.asm", false, "my prog   asm"},
        {"ПРОГРАММА.asm", false, "ПРОГРАММА asm"},
        {"Ёлка.ASM", false, "Ёлка      ASM"},
        {"bad\xff.asm", false, "bad?      asm"},
        {"日本.asm", false, "??        asm"},
        {"tab\there.asm", false, "tab?here  asm"},
        {"..", true, "..           "},
        {"WORK", true, "WORK         "},
        {"Work", true, "Work         "},
        {"src.old", true, "src       old"},
        {"v1.2", true, "v1          2"},
        {"archive.tar.gz", true, "archive.t~ gz"},
        {"thirteen_char", true, "thirteen_char"},
        {"fourteen_chars", true, "fourteen_cha~"},
        {"dir.longext", true, "dir.longext  "},
        {"Каталог", true, "Каталог      "},
    };
    for (const Case& c : cases) {
        std::string shown = fs_display_name({c.name, c.is_dir});
        // The result is CP866, one byte per character, so its size is also its width in columns.
        EXPECT_EQ(shown.size(), 13u) << c.name;
        EXPECT_EQ(cp866::to_utf8(shown), c.shown) << c.name;
    }
}

TEST(FileServicesNames, CaseOfCyrillicAndLatin) {
    // CP866 splits the lowercase alphabet: п is 0xAF but р is 0xE0, so the distance to the capital
    // changes from 0x20 to 0x50 between them. ё, є, ї and ў sit right next to their capitals. The
    // sample covers both sides of the gap, and letters already in the target case must stay as
    // they are.
    std::string all = cp866::from_utf8("abzABZабпрюяёєїўАБПРЮЯЁЄЇЎ");
    EXPECT_EQ(cp866::to_utf8(fs_upper(all)), "ABZABZАБПРЮЯЁЄЇЎАБПРЮЯЁЄЇЎ");
    EXPECT_EQ(cp866::to_utf8(fs_lower(all)), "abzabzабпрюяёєїўабпрюяёєїў");
}

}  // namespace
