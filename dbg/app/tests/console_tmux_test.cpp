// A CP/M console program in a real terminal: mrdb greet.com in a tmux pane,
// the name typed into the console window during Ctrl+F9 and during F9, the
// output on the whole screen with Alt+F5, and Ctrl+F2 starting it again;
// under xterm-256color and screen-256color.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dbg/testing/debugger_session.h"
#include "dbg/testing/greet_program.h"
#include "test_support/tmux_session.h"

namespace {

const char* const kBox = " Консоль программы ";
const char* const kEnded = "программа завершена (JMP 0)";

TEST(ConsoleTerminal, NameTypedDuringCtrlF9AndF9ThenAltF5AndCtrlF2) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    for (const char* term : {"xterm-256color", "screen-256color"}) {
        SCOPED_TRACE(term);
        if (!TmuxSession::knows_term(term)) continue;
        ScratchDir dir;
        write_file(dir.path() + "/greet.com", kGreet);
        TmuxSession s({.command = TmuxSession::quote(std::string(KIT_BIN_DIR) + "/mrdb") + " greet.com",
                       .dir = dir.path(),
                       .term = term});
        ASSERT_TRUE(s.wait_for("Такты : 0000000000")) << s.capture();
        ASSERT_TRUE(s.wait_for("PC:    0100h")) << s.capture();

        // Ctrl+F9 runs to the line input: the console window with the prompt.
        s.keys("C-F9");
        ASSERT_TRUE(s.wait_for(kBox)) << s.capture();
        EXPECT_TRUE(s.wait_for("Name? ")) << s.capture();
        s.type("Вася");
        ASSERT_TRUE(s.wait_for("Name? Вася")) << s.capture();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for(kEnded)) << s.capture();
        EXPECT_TRUE(s.wait_gone(kBox)) << s.capture();

        // Alt+F5: the whole output until a key.
        s.keys("M-F5");
        ASSERT_TRUE(s.wait_for("Hello, Вася!")) << s.capture();
        EXPECT_NE(s.row(0).find("Name? Вася"), std::string::npos) << s.capture();
        s.keys("Space");
        ASSERT_TRUE(s.wait_gone("Hello, Вася!")) << s.capture();

        // Ctrl+F2: back to the start, the console empty.
        s.keys("C-F2");
        ASSERT_TRUE(s.wait_for("Программа сброшена")) << s.capture();
        EXPECT_TRUE(s.wait_for("PC:    0100h")) << s.capture();
        EXPECT_TRUE(s.wait_for("Такты : 0000000000")) << s.capture();

        // F9 traces to the input; the name typed; Ctrl+F9 stops the trace and
        // runs the rest at full speed.
        s.keys("F9");
        ASSERT_TRUE(s.wait_for(kBox)) << s.capture();
        EXPECT_EQ(s.capture().find("Вася"), std::string::npos) << s.capture();
        s.type("Петя");
        ASSERT_TRUE(s.wait_for("Name? Петя")) << s.capture();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_gone(kBox)) << s.capture();
        s.keys("C-F9");
        ASSERT_TRUE(s.wait_for(kEnded)) << s.capture();
        s.keys("M-F5");
        ASSERT_TRUE(s.wait_for("Hello, Петя!")) << s.capture();
        s.keys("Space");
        ASSERT_TRUE(s.wait_gone("Hello, Петя!")) << s.capture();

        s.keys("M-x");
        EXPECT_EQ(s.exit_status(), 0) << s.capture();
        EXPECT_TRUE(s.terminal_given_back());
    }
}

}  // namespace
