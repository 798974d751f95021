/*
 * Tests the help viewer on a headless screen, from reading the file to putting back what was
 * behind the window. The viewer tests write a small encoded file into a temporary directory, queue
 * keys, then create, run and destroy a viewer and compare the cells on screen; view() wraps that
 * sequence with Esc queued last. The remaining tests cover what the viewer depends on: the built
 * help files match their sources, the generator refuses text that cannot be shown whole, and the
 * path lookup picks the right directory.
 */
#include "dbg/windows/help_viewer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "dbg/app/help_path.h"
#include "test_support/temp_dir.h"
#include "tui/headless_backend.h"

namespace {

namespace fs = std::filesystem;

using HelpDir = TempDir;

// A help file of the given plain text (CP866 bytes), length field = its size
// unless told otherwise.
void write_help(const std::string& path, const std::string& plain, int length_field = -1) {
    // The length is stored in 16 bits, low byte first, so 300 becomes 2C 01 and 65535 is the
    // largest size that fits. A length_field of 0 or more replaces the real size, which lets a
    // test claim more text than the file holds.
    const unsigned n = length_field < 0 ? static_cast<unsigned>(plain.size()) : static_cast<unsigned>(length_field);
    std::string bytes;
    bytes.push_back(static_cast<char>(n & 0xFF));
    bytes.push_back(static_cast<char>(n >> 8));
    // Each byte is XORed with the low 8 bits of its offset in the text, not in the file, so the
    // sequence starts after the length field and begins again at offset 256.
    for (size_t i = 0; i < plain.size(); ++i) bytes.push_back(static_cast<char>(plain[i] ^ (i & 0xFF)));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Plain text of UTF-8 lines in the format the viewer reads: a NUL, each line
// with two NULs, three more NULs so the last line shows.
std::string plain_text(const std::vector<std::string>& lines) {
    // {"a", "b"} gives 1 + 3 + 3 + 3 = 10 bytes, with a at offset 1 and b at offset 4. The NULs
    // are made by count because a plain "\0" literal would be taken as an empty string.
    std::string t(1, '\0');
    for (const std::string& l : lines) t += cp866::from_utf8(l) + std::string(2, '\0');
    return t + std::string(3, '\0');
}

// Columns 5 to 74 are the 70 cells between the frame's sides, which stand at 4 and 75.
std::string row(int r) { return screen_text(r, 5, 74); }
// Fills a line out to the 70 cells row() returns. UTF-8 continuation bytes are not counted, so
// "первая" is 6 characters in 12 bytes and gets 64 spaces. The text may have at most 70
// characters, or the unsigned 70 - n wraps to a huge count.
std::string padded(const std::string& utf8_69) {
    std::string s = utf8_69;
    size_t n = 0;
    for (unsigned char c : utf8_69) n += (c & 0xC0) != 0x80;
    return s + std::string(70 - n, ' ');
}
const std::string kBlank(70, ' ');

class HelpViewerTest : public ::testing::Test {
protected:
    // Opens the viewer on the file, runs it on keys (Esc added), and gives the
    // 19 text rows as shown before the viewer closed.
    std::vector<std::string> view(const std::string& path, std::vector<KeyCode> keys) {
        // The keys are queued before the viewer exists because help_run does not return between
        // them.
        for (KeyCode k : keys) screen.keys().push(k);
        screen.keys().push(key::Esc);
        HelpViewer* v = help_create(path.c_str());
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_NE(v, nullptr);
        help_run(v);
        std::vector<std::string> rows;
        // The rows and top_line have to be read before help_destroy, which restores the screen and
        // ends the object.
        for (int r = 3; r <= 21; ++r) rows.push_back(row(r));
        last_top = v->top_line;
        help_destroy(v, Disposal::delete_object);
        // An empty queue shows that help_run read everything up to Esc. When a test passes keys,
        // it also shows that the file loaded: the error box takes one key and help_run then leaves
        // the rest.
        EXPECT_EQ(screen.keys().pending(), 0u);
        return rows;
    }
    HeadlessScreen screen;
    HelpDir dir;
    // The top_line of the last view() call, an offset into the text. The first line is at 1, after
    // the leading NUL.
    int last_top = 0;
};

// Drives the viewer directly instead of through view(), because the frame, the colours and the
// bottom row must be read while the window is still open.
TEST_F(HelpViewerTest, LinesThatFitAndBlankRowsBelow) {
    write_help(dir.file("a.hlp"), plain_text({"первая", "вторая", "третья"}));
    screen.keys().push(key::Esc);
    HelpViewer* v = help_create(dir.file("a.hlp").c_str());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->failed, 0);
    help_run(v);
    EXPECT_EQ(screen_text(2, 4, 4), "┌");
    EXPECT_EQ(screen_text(2, 75, 75), "╖");
    EXPECT_EQ(screen_text(22, 4, 4), "╘");
    EXPECT_EQ(screen_text(2, 36, 41), " Help ");
    EXPECT_EQ(row(3), padded("первая"));
    EXPECT_EQ(row(4), padded("вторая"));
    EXPECT_EQ(row(5), padded("третья"));
    for (int r = 6; r <= 21; ++r) EXPECT_EQ(row(r), kBlank) << r;
    EXPECT_EQ(screen_attr(3, 5), 0x17);
    EXPECT_EQ(screen_text(24, 16, 63), "Перемещение : Up, Dn, PgUp, PgDn;  Выход : ESC. ");
    EXPECT_EQ(screen_attr(24, 0), 0x17);
    help_destroy(v, Disposal::delete_object);
}

TEST_F(HelpViewerTest, DownStopsAtTheEndAndUpComesBack) {
    write_help(dir.file("a.hlp"), plain_text({"a", "b", "c"}));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::Down})[0], padded("b"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::Down, key::Down})[0], padded("c"));
    // One more Down goes past the last line shown; after that Down stops.
    std::vector<std::string> end = view(dir.file("a.hlp"), {key::Down, key::Down, key::Down});
    // Saved now because the next view() call overwrites last_top.
    const int end_top = last_top;
    EXPECT_EQ(end[0], kBlank);
    view(dir.file("a.hlp"), std::vector<KeyCode>(20, key::Down));
    EXPECT_EQ(last_top, end_top);
    // The fourth Down must leave the top where it was; if it moved on, a single Up would not bring
    // c back.
    EXPECT_EQ(view(dir.file("a.hlp"), {key::Down, key::Down, key::Down, key::Down, key::Up})[0], padded("c"));
}

// Down and Up are not mirror images: Down stops on each empty line, so it takes three to get from
// "один" to "два", while one Up passes both empty lines on the way back.
TEST_F(HelpViewerTest, UpPassesOverEmptyLinesAndStopsAtTheFirst) {
    write_help(dir.file("a.hlp"), plain_text({"один", "", "", "два", "три"}));
    std::vector<std::string> rows = view(dir.file("a.hlp"), {});
    EXPECT_EQ(rows[1], kBlank);  // the empty lines show as blank rows
    EXPECT_EQ(rows[3], padded("два"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::Down, key::Down, key::Down})[0], padded("два"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::Down, key::Down, key::Down, key::Up})[0], padded("один"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::Up, key::Up})[0], padded("один"));
    EXPECT_EQ(last_top, 1);
}

TEST_F(HelpViewerTest, LongLineIsCutAt69) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>('0' + i % 10);
    write_help(dir.file("a.hlp"), plain_text({hundred, "x"}));
    std::vector<std::string> rows = view(dir.file("a.hlp"), {});
    // The 70th cell stays blank and the other 31 characters are dropped, not wrapped, so x is
    // already on the next row.
    EXPECT_EQ(rows[0], hundred.substr(0, 69) + " ");
    EXPECT_EQ(rows[1], padded("x"));
}

// A page is one less than the 19 rows, so the old bottom line becomes the new top line: 1, 19, 37,
// 55.
TEST_F(HelpViewerTest, PageKeysMove18Lines) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i) lines.push_back("строка " + std::to_string(i));
    write_help(dir.file("a.hlp"), plain_text(lines));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::PgDn})[0], padded("строка 19"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::PgDn})[18], padded("строка 37"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::PgDn, key::PgDn, key::PgUp})[0], padded("строка 19"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::PgDn, key::PgUp, key::PgUp})[0], padded("строка 1"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::PgDn, key::PgDn, key::PgDn})[0], padded("строка 55"));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::PgDn, key::PgDn, key::PgDn})[5], padded("строка 60"));
}

TEST_F(HelpViewerTest, OtherKeysAreIgnored) {
    write_help(dir.file("a.hlp"), plain_text({"a", "b"}));
    EXPECT_EQ(view(dir.file("a.hlp"), {key::Enter, key::Left, key::F1, 0x1E61})[0], padded("a"));
}

// Counts this process's descriptors through Linux's /proc. The iteration holds a descriptor of its
// own, which is in each count, so only a comparison of two results is meaningful.
int open_descriptors() {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) (void)e, ++n;
    return n;
}

TEST_F(HelpViewerTest, OpeningAndClosingManyTimes) {
    write_help(dir.file("a.hlp"), plain_text({"a", "b"}));
    // Covers the screen with one known cell, so anything not restored on closing stands out.
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c) scr_poke(r, c, make_cell(0xB0, 0x71));
    const int fds = open_descriptors();
    // A single descriptor leaked per round would raise the final count by 500.
    for (int i = 0; i < 500; ++i) {
        screen.keys().push({key::Down, key::Esc});
        HelpViewer* v = help_create(dir.file("a.hlp").c_str());
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->failed, 0);
        help_run(v);
        help_destroy(v, Disposal::delete_object);
    }
    EXPECT_EQ(open_descriptors(), fds);
    EXPECT_EQ(screen_text(10, 40, 40), "░");
    EXPECT_EQ(screen_attr(10, 40), 0x71);
    EXPECT_EQ(screen_attr(23, 7), 0x71);  // the shadow was put back
}

// Any key closes the error box's wait; help_run then does nothing.
void expect_error_box(HeadlessScreen& screen, const std::string& path) {
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c) scr_poke(r, c, make_cell(0xB0, 0x71));
    // The box waits for its key inside help_create, so the first key is gone when that returns;
    // the other two show whether help_run reads any.
    screen.keys().push({0x1E61, key::Down, key::Esc});
    HelpViewer* v = help_create(path.c_str());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->failed, 1);
    EXPECT_EQ(screen.keys().pending(), 2u);  // one key read by the box
    // The box stays drawn after its key is read, until help_destroy, so it can be checked here.
    EXPECT_EQ(screen_text(7, 15, 15), "┌");
    EXPECT_EQ(screen_text(10, 65, 65), "╝");
    EXPECT_EQ(screen_attr(7, 15), 0x4B);
    EXPECT_EQ(screen_text(8, 23, 58), " Произошла ошибка при чтении помощи.");
    EXPECT_EQ(screen_text(9, 23, 51), "       Нажмите любую клавишу.");
    help_run(v);
    EXPECT_EQ(screen.keys().pending(), 2u);
    help_destroy(v, Disposal::delete_object);
    EXPECT_EQ(screen_text(8, 23, 23), "░");
    EXPECT_EQ(screen_attr(8, 23), 0x71);
    // The helper runs several times on one screen, and keys left over would spoil the next call's
    // count.
    screen.keys().clear();
}

TEST_F(HelpViewerTest, ErrorBoxWhenTheFileCannotBeRead) {
    expect_error_box(screen, dir.file("missing.hlp"));
    expect_error_box(screen, dir.path());  // a directory
    const std::string fifo = dir.file("fifo.hlp");
    // Opening a FIFO for reading normally blocks until a writer appears, so an ordinary open would
    // hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    expect_error_box(screen, fifo);  // not waited on
    // Shorter than its own length field, or than the field itself.
    write_help(dir.file("short.hlp"), plain_text({"a", "b"}), 200);
    // The field says 200, but only 10 bytes of text follow it.
    expect_error_box(screen, dir.file("short.hlp"));
    std::ofstream(dir.file("one.hlp"), std::ios::binary) << 'x';
    expect_error_box(screen, dir.file("one.hlp"));
    std::ofstream(dir.file("empty.hlp"), std::ios::binary).flush();
    expect_error_box(screen, dir.file("empty.hlp"));
}

// Texts that break the format: the viewer stays inside what it loaded (the
// sanitizer build checks every read) and shows at most blank rows.
TEST_F(HelpViewerTest, MalformedTextsStayInsideTheBuffer) {
    // Mixes steps and pages in both directions, so each move starts from wherever the one before
    // it ended.
    const std::vector<KeyCode> walk = {key::Down, key::Down, key::PgDn, key::Up, key::PgUp,
                                       key::Up,   key::PgDn, key::Down, key::Up};
    struct Case {
        const char* what;
        std::string plain;
    };
    std::string big_nul(5000, '\0');
    std::string no_nul(300, 'x');
    const Case cases[] = {
        {"L = 0", ""},
        {"L = 1", std::string(1, '\0')},
        {"L = 2", std::string(2, '\0')},
        {"no NUL at all", no_nul},
        {"NULs only", big_nul},
        {"first byte not NUL", "ab\0\0cd\0\0\0\0\0" + std::string()},
        {"line without its second NUL", std::string("\0abc\0", 5)},
        {"65535 bytes", std::string(65535, 'y')},
    };
    for (const Case& c : cases) {
        write_help(dir.file("bad.hlp"), c.plain);
        std::vector<std::string> rows = view(dir.file("bad.hlp"), walk);
        // The + 1 leaves room for the starting offset 1 even when the text has no bytes.
        EXPECT_LE(last_top, static_cast<int>(c.plain.size()) + 1) << c.what;
    }
    write_help(dir.file("nul.hlp"), big_nul);
    view(dir.file("nul.hlp"), {key::Down, key::Down, key::Down, key::Down, key::Up, key::Up, key::Up, key::Up});
    EXPECT_EQ(last_top, 1);  // Up over NULs only stops at the first line
    write_help(dir.file("nonul.hlp"), no_nul);
    std::vector<std::string> rows = view(dir.file("nonul.hlp"), {});
    for (const std::string& r : rows) EXPECT_EQ(r, kBlank);
}

TEST_F(HelpViewerTest, ControlBytesBecomeScreenCells) {
    // Bytes a terminal would act on: clear screen, bell, backspace, line ends and a title change.
    // The count of 14 covers them all.
    const std::string line = std::string("\x1b[2J\x07\x08\x0d\x0a\x1b]0;x\x07", 14);
    // Put together without plain_text so that no UTF-8 conversion touches the bytes. The five NULs
    // are the line's own two and the closing three.
    write_help(dir.file("ctl.hlp"), std::string(1, '\0') + line + std::string(5, '\0'));
    view(dir.file("ctl.hlp"), {});
    screen.keys().push(key::Esc);
    HelpViewer* v = help_create(dir.file("ctl.hlp").c_str());
    help_run(v);
    // Compares raw cell codes: each byte must take one cell, in order, which would fail if 0D or
    // 0A moved the position.
    for (size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(cell_char(scr_peek(3, 5 + static_cast<int>(i))), static_cast<uint8_t>(line[i])) << i;
    help_destroy(v, Disposal::delete_object);
}

// The help files the build makes, read back through the viewer's reader:
// every source line comes back in order and is shown whole.
class GeneratedHelp : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedHelp, ReadsBackAsItsSource) {
    const std::string name = GetParam();
    HelpText t;
    ASSERT_TRUE(help_file_read((std::string(KIT_BIN_DIR) + "/" + name + ".hlp").c_str(), t));
    ASSERT_TRUE(t.bytes);
    std::ifstream src(std::string(KIT_SOURCE_DIR) + "/dbg/help/" + name + "_help.txt");
    ASSERT_TRUE(src);
    std::vector<std::string> want;
    for (std::string l; std::getline(src, l);) want.push_back(l);
    // Keeps the comparison from passing on two texts that are both empty or nearly so.
    ASSERT_GT(want.size(), 100u);
    std::vector<std::string> got;
    // Starts past the leading NUL and takes a line only if three bytes remain after it. For the
    // 7-byte text of one line "a", the next offset is 4 and 4 + 3 = 7 passes; from 4 the next one
    // is too far.
    for (int a = 1; help_next_line(t, a) + 3 <= t.length; a = help_next_line(t, a)) {
        const std::string line(reinterpret_cast<const char*>(t.bytes.get() + a));
        // A CP866 byte fills one cell, so the byte count is the width.
        EXPECT_LE(line.size(), 69u);
        std::string shown;  // as the screen shows it, glyph by glyph
        for (unsigned char c : line) shown += cp866::encode_utf8(cp866::glyph(c));
        got.push_back(shown);
    }
    EXPECT_EQ(got, want);
}

// Each name forms both paths: mrdb compares mrdb.hlp with mrdb_help.txt.
INSTANTIATE_TEST_SUITE_P(Files, GeneratedHelp, ::testing::Values("mrdb", "mras"));

// The build step that makes the help files refuses a text the viewer could
// not show whole, so a bad help text fails the build instead of the reader.
TEST(HelpGenerator, RefusesWhatTheViewerCannotShow) {
    const std::string tool = std::string(KIT_BIN_DIR) + "/../tools/hlpgen";
    if (!fs::exists(tool)) GTEST_SKIP() << "no generator";
    HelpDir dir;
    // True only if the tool exits with 0 and an output file exists. The old output is removed
    // first, so one left by an earlier text cannot pass for the new one.
    auto run = [&](const std::string& text) {
        std::ofstream(dir.file("in.txt"), std::ios::binary | std::ios::trunc) << text;
        fs::remove(dir.file("out.hlp"));
        const std::string cmd = tool + " " + dir.file("in.txt") + " " + dir.file("out.hlp") + " 2>/dev/null";
        return std::system(cmd.c_str()) == 0 && fs::exists(dir.file("out.hlp"));
    };
    EXPECT_TRUE(run("строка\n\nещё\n" + std::string(69, 'x') + "\n"));
    HelpText t;
    ASSERT_TRUE(help_file_read(dir.file("out.hlp").c_str(), t));
    // CP866 has one byte per character, so "строка" counts 6. The sum is 90: the leading NUL, four
    // lines with two NULs each, and three at the end.
    EXPECT_EQ(t.length, 1 + 6 + 2 + 2 + 3 + 2 + 69 + 2 + 3);
    EXPECT_FALSE(run(std::string(70, 'x') + "\n"));  // wider than the window
    EXPECT_FALSE(run("цена 5 €\n"));                 // outside code page 866
    EXPECT_FALSE(run("a\tb\n"));                     // a tab
    EXPECT_FALSE(run("\xD0\n"));                     // not UTF-8
    std::string huge;
    // Each line fits the window, so only the total is too large: 1 + 1000 * 68 + 3 = 68004.
    for (int i = 0; i < 1000; ++i) huge += std::string(66, 'y') + "\n";
    EXPECT_FALSE(run(huge));  // over 65535 bytes
}

// The files appear one at a time, so each check differs from the last by one file: the program's
// own directory wins, the share is used when that has no such file, and with neither the first
// path comes back.
TEST(HelpPath, BesideTheProgramThenTheInstalledShare) {
    HelpDir dir;
    const std::string bin = dir.path() + "/bin/";
    fs::create_directories(bin);
    fs::create_directories(dir.path() + "/share/kr580kit");
    EXPECT_EQ(help_path_in(bin, "mrdb.hlp"), bin + "mrdb.hlp");  // neither: the viewer reports it
    std::ofstream(dir.path() + "/share/kr580kit/mrdb.hlp") << "x";
    EXPECT_EQ(help_path_in(bin, "mrdb.hlp"), bin + "../share/kr580kit/mrdb.hlp");
    std::ofstream(bin + "mrdb.hlp") << "x";
    EXPECT_EQ(help_path_in(bin, "mrdb.hlp"), bin + "mrdb.hlp");
    // The lookup goes by file name: mrdb.hlp is now in both places, but mras.hlp is still in
    // neither.
    EXPECT_EQ(help_path_in(bin, "mras.hlp"), bin + "mras.hlp");
}

TEST(HelpPath, TheRunningProgramsDirectory) {
    const std::string d = exe_directory();
    ASSERT_FALSE(d.empty());
    // The lookup tests above pass a directory that ends in a slash, and the name is appended
    // directly to it.
    EXPECT_EQ(d.back(), '/');
    EXPECT_TRUE(fs::exists(d + "kit_dbg_app_tests"));
}

}  // namespace
