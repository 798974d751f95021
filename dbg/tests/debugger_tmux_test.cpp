// End to end in a real terminal: mrdb on the assembled demo program in an
// 80 × 25 tmux pane, driven by keys and read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "dbg/tests/debugger_session.h"

namespace {

std::string run_command(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A private tmux server holding one 80 × 25 pane.
class TmuxPane {
public:
    explicit TmuxPane(const std::string& shell_command)
        : tmux_("tmux -L dbgmain" + std::to_string(getpid()) + " -f /dev/null ") {
        run_command(tmux_ + "start-server \\; set-option -g escape-time 10 \\; new-session -d -s m -x 80 -y 25 " +
                    quoted(shell_command) + " 2>&1");
    }
    ~TmuxPane() { run_command(tmux_ + "kill-server 2>/dev/null"); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    void keys(const std::string& names) { run_command(tmux_ + "send-keys -t m " + names); }
    std::string screen() { return run_command(tmux_ + "capture-pane -p -t m 2>/dev/null"); }
    std::string format(const std::string& f) { return run_command(tmux_ + "display-message -p -t m " + quoted(f)); }
    // Waits up to 10 s for text to appear on the screen.
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string tmux_;
};

}  // namespace

TEST(DebuggerTerminal, DemoStepsRunsToBreakpointAndExits) {
    if (run_command("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    ScratchDir dir;
    const std::string bin = KIT_BIN_DIR;
    ASSERT_EQ(std::system(("cp " + quoted(std::string(KIT_SOURCE_DIR) + "/examples/demo.asm") + " " +
                           quoted(dir.path()) + " && cd " + quoted(dir.path()) + " && " + quoted(bin + "/mras") +
                           " demo.asm >/dev/null")
                              .c_str()),
              0);
    TmuxPane pane("cd " + quoted(dir.path()) + " && " + quoted(bin + "/mrdb") +
                  " demo.dbg; echo \"EXIT=$?\"; sleep 60");
    ASSERT_TRUE(pane.wait_for("Такты : 0000000000")) << pane.screen();
    EXPECT_EQ(pane.format("#{alternate_on}"), "1\n");
    const std::string start = pane.screen();
    EXPECT_NE(start.find("Файл    Просмотр   Отладка   Опции"), std::string::npos) << start;
    EXPECT_NE(start.find("►  0000  LXI  SP, F000    ◄"), std::string::npos) << start;
    EXPECT_NE(start.find(" Alt+M - память, Alt+F - флаги и порты, Alt+R - регистры,  F10 - menu."), std::string::npos);

    // F7 twice: LXI SP and MVI A.
    pane.keys("F7");
    ASSERT_TRUE(pane.wait_for("PC:    0003h")) << pane.screen();
    pane.keys("F7");
    ASSERT_TRUE(pane.wait_for("PC:    0005h")) << pane.screen();
    EXPECT_TRUE(pane.wait_for("Такты : 0000000017"));
    EXPECT_TRUE(pane.wait_for("A:    80h"));

    // Four Downs bring "tick" (0008h) to the first line; Enter sets the breakpoint.
    pane.keys("Down Down Down Down");
    ASSERT_TRUE(pane.wait_for("►  0008  OUT  80")) << pane.screen();
    pane.keys("Enter");
    // Ctrl+F9 runs OUT 83h and XRA A and stops on the breakpoint.
    pane.keys("C-F9");
    ASSERT_TRUE(pane.wait_for("PC:    0008h")) << pane.screen();
    EXPECT_TRUE(pane.wait_for("Такты : 0000000031")) << pane.screen();
    EXPECT_TRUE(pane.wait_for("83h:   80h")) << pane.screen();
    // Started on the breakpoint, the run goes once round the loop and stops there again.
    pane.keys("C-F9");
    ASSERT_TRUE(pane.wait_for("Такты : 0000000141")) << pane.screen();
    EXPECT_NE(pane.screen().find("PC:    0008h"), std::string::npos);
    EXPECT_NE(pane.screen().find("►  0008  OUT  80"), std::string::npos);
    EXPECT_NE(pane.screen().find("F10 - menu."), std::string::npos);

    // Alt+X: the terminal is given back and the banner is written again.
    pane.keys("M-x");
    ASSERT_TRUE(pane.wait_for("EXIT=0")) << pane.screen();
    const std::string after = pane.screen();
    EXPECT_EQ(pane.format("#{alternate_on}"), "0\n");
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1\n");
    EXPECT_EQ(pane.format("#{keypad_flag}"), "0\n");
    size_t banners = 0;
    for (size_t at = after.find("1.00b"); at != std::string::npos; at = after.find("1.00b", at + 1)) ++banners;
    EXPECT_EQ(banners, 2u) << after;
    EXPECT_EQ(after.find("Такты"), std::string::npos);
}
