// The console window: how output is laid out as a terminal would, the box
// with the output and the line being typed, and the full-screen view.
#include "dbg/windows/console_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "dbg/testing/window_test_support.h"
#include "tui/screen.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ConsoleLines, ControlBytesActAsOnATerminal) {
    const struct {
        const char* name;
        std::string output;
        int cols;
        Lines lines;
    } cases[] = {
        {"CR LF", "ab\r\ncd", 10, {"ab", "cd"}},
        {"LF alone", "ab\ncd\n", 10, {"ab", "cd", ""}},
        {"CR overwrites", "abc\rX", 10, {"Xbc"}},
        {"BS steps back", "ab\bX", 10, {"aX"}},
        {"BS at the start stays", "\bX", 10, {"X"}},
        {"TAB to a multiple of 8", "a\tb", 20, {"a       b"}},
        {"wraps at the width", "abcdef", 4, {"abcd", "ef"}},
        {"BEL and NUL show nothing", std::string("a\x07\0b", 4), 10, {"ab"}},
        {"other bytes are glyphs", "\x01\xE0", 10, {"\x01\xE0"}},
        {"nothing", "", 10, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(console_lines(c.output, c.cols), c.lines) << c.name;
}

// The box over the windows on the 80 × 25 screen.
constexpr ConsoleArea kBox{3, 2, 21, 77, true};

std::string box_row(const ScreenCopy& shot, int row) { return copy_text(shot, row, kBox.left + 1, kBox.right - 1); }

TEST(ConsoleWindow, BoxShowsTheOutputAndThePendingLineAndTheScreenComesBack) {
    WindowTestScreen screen;
    const ConsoleArea box = console_input_area(Rect{});
    EXPECT_EQ(std::vector<int>({box.top, box.left, box.bottom, box.right}), std::vector<int>({3, 2, 21, 77}));
    scr_fill(make_cell('x', 0x30), 0, 0, kScreenRows - 1, kScreenCols - 1);
    const ScreenCopy before = screen_shot();
    ModelConsole console;
    console.output = cp866::from_utf8("Привет!\r\nКак тебя зовут? ");
    // "Вася" typed, one wrong letter erased, then Enter.
    for (const char* ch : {"В", "а", "с", "с"})
        screen.keys().push({static_cast<KeyCode>(static_cast<uint8_t>(cp866::from_utf8(ch)[0]))});
    screen.keys().push(
        {key::Backspace, static_cast<KeyCode>(static_cast<uint8_t>(cp866::from_utf8("я")[0])), key::Enter});
    ASSERT_TRUE(console_read_input(console, ConsoleWanted{true, 20}, kBox));
    EXPECT_EQ(console.input, cp866::from_utf8("Вася") + "\r");
    EXPECT_EQ(console.consumed, 0u);

    // Before the Enter: the frame with its title, the output, the line typed
    // so far on the prompt's line, the cursor after it.
    const std::vector<ScreenCopy>& shots = screen.keys().before_key;
    ASSERT_GE(shots.size(), 7u);
    const ScreenCopy& last = shots[6];
    EXPECT_EQ(copy_text(last, kBox.top, kBox.left, kBox.left + 1), "┌─");
    EXPECT_NE(copy_text(last, kBox.top, 0, 79).find(" Консоль программы "), std::string::npos);
    const int top = kBox.top + 1;
    EXPECT_EQ(box_row(last, top).substr(0, 13), "Привет!");
    EXPECT_EQ(box_row(last, top + 1).rfind("Как тебя зовут? Вася ", 0), 0u) << box_row(last, top + 1);
    EXPECT_EQ(box_row(last, top + 2), std::string(kBox.right - kBox.left - 1, ' '));
    EXPECT_EQ(copy_attr(last, top + 1, kBox.left + 1), 0x07);
    EXPECT_NE(copy_text(last, 24, 0, 79).find("Esc - останов"), std::string::npos);
    // Closed: the screen as it was.
    EXPECT_EQ(screen_shot(), before);
}

TEST(ConsoleWindow, OneKeyForACharacterAndEscTypesNothing) {
    WindowTestScreen screen;
    ModelConsole console;
    screen.keys().push({key::F7, key_for_char('y')});  // a key that types nothing is passed over
    ASSERT_TRUE(console_read_input(console, ConsoleWanted{false, 1}, kBox));
    EXPECT_EQ(console.input, "y");
    screen.keys().push({key_for_char('a'), key::Esc});
    EXPECT_FALSE(console_read_input(console, ConsoleWanted{true, 10}, kBox));
    EXPECT_EQ(console.input, "y");
    // A line is cut at its length.
    screen.keys().push({key_for_char('a'), key_for_char('b'), key_for_char('c'), key::Enter});
    ASSERT_TRUE(console_read_input(console, ConsoleWanted{true, 2}, kBox));
    EXPECT_EQ(console.input, "yab\r");
}

TEST(ConsoleWindow, FullScreenShowsTheLastLinesUntilAKey) {
    WindowTestScreen screen;
    const ScreenCopy before = screen_shot();
    ModelConsole console;
    for (int i = 0; i < 30; ++i) console.output += "line " + std::to_string(i) + "\r\n";
    screen.keys().push({key_for_char('q')});
    console_show_full_screen(console);
    const ScreenCopy& shown = screen.keys().before_key.back();
    // 24 rows: lines 7 … 29 and the empty line after the last line end.
    EXPECT_EQ(copy_text(shown, 0, 0, 7), "line 7  ");
    EXPECT_EQ(copy_text(shown, 22, 0, 7), "line 29 ");
    EXPECT_EQ(copy_text(shown, 23, 0, 7), "        ");
    EXPECT_NE(copy_text(shown, 24, 0, 79).find("Любая клавиша"), std::string::npos);
    EXPECT_EQ(screen.keys().pending(), 0u);
    EXPECT_EQ(screen_shot(), before);
}

}  // namespace
