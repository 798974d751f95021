// mras started without arguments in a real terminal (tmux, 8-colour TERM):
// the picker over the examples, the assembly that follows it, and a broken
// source picked the same way; the terminal is given back each time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "assemble_support.h"
#include "test_support/tmux_session.h"

using asmtest::read_file;
using asmtest::temp_folder;
using asmtest::write_file;

namespace {

// Runs mras inside a tmux session on a folder of sources, waits until the picker is drawn, sends
// keys, and then checks the exit status, the screen and the files written. One test compares the
// picked run with a command-line run on the same source; the other follows a source error from the
// picker to its message.
const std::string kMras = std::string(KIT_BIN_DIR) + "/mras";

TEST(MrasTerminal, PickerAssemblesAnExampleAsTheCommandLineDoes) {
    // GTEST_SKIP returns from the test, so a machine without tmux reports a skip and not a
    // failure.
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (!TmuxSession::knows_term("screen")) GTEST_SKIP() << "no terminfo entry screen";
    temp_folder dir;
    const std::string examples = std::string(KIT_SOURCE_DIR) + "/examples/";
    // The steps are chained with &&, so one failed step makes the whole status non-zero. The *.asm
    // stays outside the quotes because the shell must expand it.
    ASSERT_EQ(std::system(("mkdir picked cli && cp " + TmuxSession::quote(examples) + "*.asm picked/ && cp " +
                           TmuxSession::quote(examples + "demo.asm") + " cli/ && cd cli && " +
                           TmuxSession::quote(kMras) + " demo.asm >/dev/null")
                              .c_str()),
              0);

    TmuxSession s({TmuxSession::quote(kMras), dir.path() + "/picked", "screen"});
    ASSERT_TRUE(s.wait_for("Drive:")) << s.capture();
    std::string picker = s.capture();
    // Each entry is 13 columns between the borders: nine for the name, a space, three for the
    // extension. A name over the limit keeps eight letters and a ~, as in subrouti~.
    for (const char* entry : {"║..           │", "║bcd       asm│", "║demo      asm│", "║subrouti~ asm│"})
        EXPECT_NE(picker.find(entry), std::string::npos) << entry << "\n" << picker;
    EXPECT_TRUE(s.terminal_taken());
    // The count depends on the sorted examples: a new one that sorts before demo needs one more
    // Down.
    s.keys("Down Down Down");  // .., bcd, count, demo
    s.keys("Enter");
    EXPECT_EQ(s.exit_status(), 0) << s.capture();
    EXPECT_TRUE(s.terminal_given_back()) << s.capture();
    std::string shown = s.capture();
    EXPECT_EQ(shown.find("Drive:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ошибок не найдено."), std::string::npos) << shown;
    EXPECT_NE(shown.find("/picked/demo.lst"), std::string::npos) << shown;

    // The same listing, and the same line table and code after the header.
    EXPECT_EQ(read_file("picked/demo.lst"), read_file("cli/demo.lst"));
    std::string picked = read_file("picked/demo.dbg"), cli = read_file("cli/demo.dbg");
    ASSERT_GT(cli.size(), 4u);
    // The last four bytes are two counts, low byte first: n entries of four bytes and l bytes of
    // code. With n = 3 and l = 5 the compared tail is 12 + 5 + 4 = 21 bytes. The uint8_t casts
    // keep bytes above 7Fh from becoming negative.
    size_t n = uint8_t(cli[cli.size() - 4]) | uint8_t(cli[cli.size() - 3]) << 8;
    size_t l = uint8_t(cli[cli.size() - 2]) | uint8_t(cli[cli.size() - 1]) << 8;
    size_t tail = 4 * n + l + 4;
    // Without this check a short file would make the unsigned subtraction below wrap, and substr
    // would throw.
    ASSERT_GE(picked.size(), tail);
    EXPECT_EQ(picked.substr(picked.size() - tail), cli.substr(cli.size() - tail));
}

TEST(MrasTerminal, PickedBrokenSourceStopsWithItsMessage) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    temp_folder dir;
    write_file("bad.asm", "\tnop\n\tmvx\ta,b\n");
    TmuxSession s({TmuxSession::quote(kMras), dir.path()});
    ASSERT_TRUE(s.wait_for("bad       asm")) << s.capture();
    s.keys("Down");
    s.keys("Enter");
    EXPECT_EQ(s.exit_status(), 1) << s.capture();
    EXPECT_TRUE(s.terminal_given_back()) << s.capture();
    std::string shown = s.capture();
    EXPECT_NE(shown.find("Ошибка в строке 2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("неизвестная команда : mvx"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Drive:"), std::string::npos) << shown;
    EXPECT_EQ(read_file("bad.lst"), "");
    EXPECT_EQ(read_file("bad.dbg"), "");
}

}  // namespace
