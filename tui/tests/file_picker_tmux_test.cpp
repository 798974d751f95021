// mras started without arguments, in a real terminal: an 80 x 25 tmux pane
// on a private server, driven by keys.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "tui/tests/file_picker_tree.h"
#include "tui/tests/tmux_session.h"

namespace {

// KIT_BIN_DIR is a macro that has to be defined as a string when this is compiled.
const std::string kMras = std::string(KIT_BIN_DIR) + "/mras";

// When this is false the tests are skipped, not failed.
bool can_run() { return std::filesystem::exists(kMras) && TmuxSession::available(); }

TEST(FilePickerTmux, MrasWithoutArgumentsPicksAndAssemblesASource) {
    if (!can_run()) GTEST_SKIP() << "needs tmux and " << kMras;
    TempTree t;
    t.dir("src");
    std::ofstream(t.path("src/count.asm")) << "\tmvi\tb,10\n\tmvi\ta,0\nagain:\tadd\tb\n\tdcr\tb\n\tjnz\tagain\n\thlt\n";
    t.file("notes.txt");
    TmuxSession pane({.command = TmuxSession::quote(kMras), .dir = t.root()});
    // Keys are sent only once the window is seen, so that the picker is there to read them.
    ASSERT_TRUE(pane.wait_for("Drive:")) << pane.capture();
    EXPECT_TRUE(pane.wait_for("src")) << pane.capture();
    pane.keys("Down");
    pane.keys("Enter");
    // Waits for the list of src; sent earlier, the next Down and Enter could still act on the
    // outer list.
    ASSERT_TRUE(pane.wait_for("count     asm")) << pane.capture();
    pane.keys("Down");
    pane.keys("Enter");
    ASSERT_EQ(pane.exit_status(), 0) << pane.capture();

    std::string shown = pane.capture();
    EXPECT_NE(shown.find("ошибок не найдено"), std::string::npos) << shown;
    // The window's text must be gone from the pane once the program has ended.
    EXPECT_EQ(shown.find("Drive:"), std::string::npos) << shown;
    // The listing and debug files appear beside the source in src, not in the directory mras was
    // started from.
    EXPECT_TRUE(std::filesystem::exists(t.path("src/count.lst")));
    EXPECT_TRUE(std::filesystem::exists(t.path("src/count.dbg")));
    EXPECT_TRUE(pane.terminal_given_back());
}

TEST(FilePickerTmux, EscLeavesWithoutAnyOutput) {
    if (!can_run()) GTEST_SKIP() << "needs tmux and " << kMras;
    TempTree t;
    t.file("a.asm");
    TmuxSession pane({.command = TmuxSession::quote(kMras), .dir = t.root()});
    ASSERT_TRUE(pane.wait_for("Drive:")) << pane.capture();
    pane.keys("Escape");
    ASSERT_EQ(pane.exit_status(), 1) << pane.capture();  // nothing was assembled
    // Nothing but the wrapper's own lines: the program printed nothing.
    EXPECT_EQ(pane.capture().rfind("EXIT=1", 0), 0u) << pane.capture();
    EXPECT_TRUE(pane.terminal_given_back());
    // No mras.tmp may stay behind in the start directory.
    EXPECT_FALSE(std::filesystem::exists(t.path("mras.tmp")));
}

}  // namespace
