// End to end in a real terminal: mrdb on the assembled demo program in an
// 80 × 25 tmux pane, driven by keys and read back with capture-pane.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dbg/testing/debugger_session.h"
#include "test_support/tmux_session.h"

TEST(DebuggerTerminal, DemoStepsRunsToBreakpointAndExits) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchDir dir;
    const std::string bin = KIT_BIN_DIR;
    const std::string q_dir = TmuxSession::quote(dir.path());
    ASSERT_EQ(
        std::system(("cp " + TmuxSession::quote(std::string(KIT_SOURCE_DIR) + "/examples/demo.asm") + " " + q_dir +
                     " && cd " + q_dir + " && " + TmuxSession::quote(bin + "/mras") + " demo.asm >/dev/null")
                        .c_str()),
        0);
    TmuxSession pane({.command = TmuxSession::quote(bin + "/mrdb") + " demo.dbg", .dir = dir.path()});
    ASSERT_TRUE(pane.wait_for("Такты : 0000000000")) << pane.capture();
    EXPECT_TRUE(pane.terminal_taken());
    const std::string start = pane.capture();
    EXPECT_NE(start.find("Файл    Просмотр   Отладка   Опции"), std::string::npos) << start;
    EXPECT_NE(start.find("►  0000  LXI  SP, F000    ◄"), std::string::npos) << start;
    EXPECT_NE(start.find(" Alt+M - память, Alt+F - флаги и порты, Alt+R - регистры,  F10 - menu."), std::string::npos);

    // F7 twice: LXI SP and MVI A.
    pane.keys("F7");
    ASSERT_TRUE(pane.wait_for("PC:    0003h")) << pane.capture();
    pane.keys("F7");
    ASSERT_TRUE(pane.wait_for("PC:    0005h")) << pane.capture();
    EXPECT_TRUE(pane.wait_for("Такты : 0000000017"));
    EXPECT_TRUE(pane.wait_for("A:    80h"));

    // Four Downs bring "tick" (0008h) to the first line; Enter sets the breakpoint.
    pane.keys("Down Down Down Down");
    ASSERT_TRUE(pane.wait_for("►  0008  OUT  80")) << pane.capture();
    pane.keys("Enter");
    // Ctrl+F9 runs OUT 83h and XRA A and stops on the breakpoint.
    pane.keys("C-F9");
    ASSERT_TRUE(pane.wait_for("PC:    0008h")) << pane.capture();
    EXPECT_TRUE(pane.wait_for("Такты : 0000000031")) << pane.capture();
    EXPECT_TRUE(pane.wait_for("83h:   80h")) << pane.capture();
    // Started on the breakpoint, the run goes once round the loop and stops there again.
    pane.keys("C-F9");
    ASSERT_TRUE(pane.wait_for("Такты : 0000000141")) << pane.capture();
    EXPECT_NE(pane.capture().find("PC:    0008h"), std::string::npos);
    EXPECT_NE(pane.capture().find("►  0008  OUT  80"), std::string::npos);
    EXPECT_NE(pane.capture().find("Останов: точка прерывания 0008h"), std::string::npos);

    // Alt+X: the terminal is given back and shows the start-up banner again
    // (tmux has an alternate screen); no second banner is written.
    pane.keys("M-x");
    ASSERT_EQ(pane.exit_status(), 0) << pane.capture();
    EXPECT_TRUE(pane.terminal_given_back());
    const std::string after = pane.capture();
    size_t banners = 0;
    for (size_t at = after.find("1.00b"); at != std::string::npos; at = after.find("1.00b", at + 1)) ++banners;
    EXPECT_EQ(banners, 1u) << after;
    EXPECT_EQ(after.find("Такты"), std::string::npos);
}
