// mrdb's start-up with a hostile file name, and its life under a file size
// limit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "dbg/testing/debugger_session.h"
#include "test_support/tmux_session.h"

namespace {

// The row of the screen that holds text, or "" when none does.
std::string row_with(const std::string& text) {
    for (int row = 0; row < kScreenRows; ++row) {
        std::string line = screen_text(row);
        if (line.find(text) != std::string::npos) return line;
    }
    return "";
}

}  // namespace

// Escape sequences and other controls in a name that cannot be opened reach
// neither the screen nor standard output as they are.
TEST(DebuggerStartUpName, ControlCharactersInTheNameAreMadeHarmless) {
    ScratchDir dir;
    struct {
        std::string name, on_screen, on_output;
    } const cases[] = {
        {"x\x1b[31mRED.dbg", "x?[31mRED.dbg", "x\\033[31mRED.dbg"},
        {"файл\t\r\n.dbg", "файл???.dbg", "файл\\011\\015\\012.dbg"},
        {"c1\xc2\x9b"
         "2J.dbg",
         "c1?2J.dbg", "c1\\302\\2332J.dbg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on_output);
        DebuggerSession s({dir.file(c.name)});
        EXPECT_FALSE(s.started());
        EXPECT_NE(s.startup_output().find("Не могу открыть файл: " + dir.file(c.on_output) + "\n"), std::string::npos)
            << s.startup_output();
        EXPECT_EQ(s.startup_output().find('\x1b'), std::string::npos);
        EXPECT_NE(row_with("Не могу открыть файл: "), "");
        EXPECT_NE(row_with(c.on_screen), "") << row_with("Не могу открыть файл: ");
    }
}

// SIGXFSZ is ignored: output over the limit fails (status 1) instead of
// ending mrdb by the signal.
TEST(DebuggerStartUpName, FileSizeLimitDoesNotKillTheProgram) {
    ScratchDir dir;
    const std::string out = dir.file("help.txt");
    const std::string cmd = "ulimit -f 0; " + TmuxSession::quote(std::string(KIT_BIN_DIR) + "/mrdb") + " --help > " +
                            TmuxSession::quote(out) + "; echo $?";
    EXPECT_EQ(TmuxSession::shell("sh -c " + TmuxSession::quote(cmd)), "1\n");
}
