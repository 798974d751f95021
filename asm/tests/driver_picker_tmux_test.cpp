// mras started without arguments, in a real terminal: an 80 x 25 tmux pane
// on a private server, driven by keys.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/temp_dir.h"
#include "test_support/tmux_session.h"

namespace {

const std::string kMras = std::string(KIT_BIN_DIR) + "/mras";

// Without the built program or tmux the tests are skipped, not failed.
bool can_run() { return std::filesystem::exists(kMras) && TmuxSession::available(); }

TEST(DriverPickerTmux, MrasWithoutArgumentsPicksAndAssemblesASource) {
    if (!can_run()) GTEST_SKIP() << "needs tmux and " << kMras;
    TempDir t("picker");
    std::filesystem::create_directories(t.file("src"));
    // The unnamed stream is closed at the end of this statement, so the source is complete on disk
    // before mras starts.
    std::ofstream(t.file("src/count.asm"))
        << "\tmvi\tb,10\n\tmvi\ta,0\nagain:\tadd\tb\n\tdcr\tb\n\tjnz\tagain\n\thlt\n";
    std::ofstream(t.file("notes.txt")) << "\tNOP\n";
    TmuxSession pane({.command = TmuxSession::quote(kMras), .dir = t.path()});
    // The picker must be on the screen before keys are sent, or they could arrive before it reads
    // them.
    ASSERT_TRUE(pane.wait_for("Drive:")) << pane.capture();
    EXPECT_TRUE(pane.wait_for("src")) << pane.capture();
    pane.keys("Down");
    pane.keys("Enter");
    // Enter on src has to show that folder's list first; keys sent sooner could still act on the
    // old one.
    ASSERT_TRUE(pane.wait_for("count     asm")) << pane.capture();
    pane.keys("Down");
    pane.keys("Enter");
    ASSERT_EQ(pane.exit_status(), 0) << pane.capture();

    std::string shown = pane.capture();
    EXPECT_NE(shown.find("ошибок не найдено"), std::string::npos) << shown;
    // The picker's text must be gone from the pane once the program has ended, leaving the console
    // output.
    EXPECT_EQ(shown.find("Drive:"), std::string::npos) << shown;
    // Both files land beside the chosen source in src, not in the folder where mras was started.
    EXPECT_TRUE(std::filesystem::exists(t.file("src/count.lst")));
    EXPECT_TRUE(std::filesystem::exists(t.file("src/count.dbg")));
    EXPECT_TRUE(pane.terminal_given_back());
}

TEST(DriverPickerTmux, EscLeavesWithoutAnyOutput) {
    if (!can_run()) GTEST_SKIP() << "needs tmux and " << kMras;
    TempDir t("picker");
    std::ofstream(t.file("a.asm")) << "\tNOP\n";
    TmuxSession pane({.command = TmuxSession::quote(kMras), .dir = t.path()});
    ASSERT_TRUE(pane.wait_for("Drive:")) << pane.capture();
    pane.keys("Escape");
    ASSERT_EQ(pane.exit_status(), 1) << pane.capture();  // nothing was assembled
    // Nothing but the wrapper's own lines: the program printed nothing.
    EXPECT_EQ(pane.capture().rfind("EXIT=1", 0), 0u) << pane.capture();
    EXPECT_TRUE(pane.terminal_given_back());
    EXPECT_FALSE(std::filesystem::exists(t.file("mras.tmp")));
}

}  // namespace
