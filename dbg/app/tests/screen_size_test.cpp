// The whole debugger on headless screens of other sizes: 80 × 24 is the kit's
// screen without its last background row, 120 × 40 lays the windows out
// anew, and a size change while the program runs lays them out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/app/command_ids.h"
#include "dbg/testing/debugger_session.h"
#include "dbg/windows/register_window.h"

namespace {

// The program of every session here: LXI SP,1000 / MVI A,41 / STA 0120 / HLT at 0100h.
std::vector<std::string> rows_now(int count) {
    std::vector<std::string> out;
    for (int r = 0; r < count; ++r) out.push_back(screen_text(r));
    return out;
}

std::vector<std::string> session_rows(ScreenSize size, int count) {
    HeadlessBackend backend;
    backend.screen_size = size;
    DebuggerSession s({}, &backend);
    s.place(0x0100, {0x31, 0x00, 0x10, 0x3E, 0x41, 0x32, 0x20, 0x01, 0x76});
    s.press({key::F7});
    return rows_now(count);
}

TEST(ScreenSize, At80x24TheKitsScreenLosesOnlyItsLastBackgroundRow) {
    const std::vector<std::string> kit = session_rows({25, 80}, 25);
    const std::vector<std::string> small = session_rows({24, 80}, 24);
    for (int r = 0; r < 23; ++r) EXPECT_EQ(small[r], kit[r]) << "row " << r;
    EXPECT_EQ(small[23], kit[24]);  // the status row moved up
}

TEST(ScreenSize, At120x40TheWindowsTakeTheRoom) {
    HeadlessBackend backend;
    backend.screen_size = {40, 120};
    DebuggerSession s({}, &backend);
    ASSERT_EQ(scr_rows(), 40);
    ASSERT_EQ(scr_cols(), 120);
    s.place(0x0100, {0x31, 0x00, 0x10, 0x3E, 0x41, 0x32, 0x20, 0x01, 0x76});
    s.d.memory->top = 0x0100;
    ASSERT_TRUE(s.press({key::F7, key::F7, key::F7}));
    const ScreenLayout& l = s.d.layout;
    // The code window: 15 lines, 40 wide, the PC line coloured.
    EXPECT_NE(screen_text(l.code.top, l.code.left, l.code.right).find("Код программы"), std::string::npos);
    EXPECT_EQ(screen_text(l.code.top + 1, l.code.left + 1, l.code.right - 1),
              "  0100  LXI  SP, 1000                   ");
    EXPECT_EQ(screen_text(l.code.top + 4, l.code.left + 3, l.code.left + 6), "0108");
    EXPECT_EQ(screen_attr(l.code.top + 4, l.code.left + 1), 0x1B);
    EXPECT_EQ(screen_text(l.code.bottom - 1, l.code.left + 3, l.code.left + 6), "0113");
    // The memory window: 16 bytes a row and their characters; the stored byte bright.
    const int dump = l.memory.top + 3;
    EXPECT_EQ(screen_text(dump + 2, l.memory.left + 1, l.memory.right - 1),
              "0120:41─00─00─00─00─00─00─00─00─00─00─00─00─00─00─00 A               ");
    EXPECT_EQ(screen_attr(dump + 2, l.memory.left + 6), 0x3F);
    EXPECT_EQ(screen_text(dump, l.memory.left + 1, l.memory.left + 52),
              "0100:31─00─10─3E─41─32─20─01─76─00─00─00─00─00─00─00");
    // The status row is the last one, the console's area beside the memory window.
    EXPECT_EQ(screen_text(39).find(" Alt+M - память"), 0u);
    EXPECT_FALSE(l.console.empty());
    EXPECT_GT(l.console.left, l.memory.right + 2);
}

TEST(ScreenSize, AResizeLaysTheWindowsOutAgainAndKeepsTheirState) {
    HeadlessBackend backend;
    DebuggerSession s({}, &backend);
    s.place(0x0100, {0x31, 0x00, 0x10, 0x3E, 0x41, 0x32, 0x20, 0x01, 0x76});
    ASSERT_TRUE(s.press({key::F7}));
    s.d.memory->top = 0x0100;
    debugger_run_menu_id(s.d, command::registers_bin);
    backend.screen_size = {30, 100};
    ASSERT_TRUE(s.press({key::F7}));
    ASSERT_EQ(scr_cols(), 100);
    EXPECT_EQ(s.d.layout.memory_bytes_per_row, 8);
    EXPECT_EQ(s.d.registers->radix, 2);
    EXPECT_EQ(s.d.model.state.PC, 0x0105);
    EXPECT_EQ(screen_text(29).find(" Alt+M - память"), 0u);
    EXPECT_EQ(screen_text(s.d.layout.code.top + 1, s.d.layout.code.left + 3, s.d.layout.code.left + 6), "0100");
    // Back to the kit's size: its screen as after the same moves.
    backend.screen_size = {25, 80};
    ASSERT_TRUE(s.press({key::Down, key::Up}));
    EXPECT_EQ(scr_cols(), 80);
    EXPECT_EQ(screen_text(3, 6, 30), "  0100  LXI  SP, 1000    ");
    EXPECT_EQ(screen_text(5, 59, 74), "0100:31─00─10─3E");
    EXPECT_EQ(screen_text(17, 6, 16), "A:01000001 ");  // A = 41h, in binary still
}

// A size change while a program runs lays the windows out at once, with the
// run's notice on the new last row, for every run that waits on a key.
TEST(ScreenSize, AResizeWhileAProgramRunsLaysTheWindowsOutAtOnce) {
    struct Case {
        const char* name;
        KeyCode run;
        const char* notice;
    };
    const Case cases[] = {
        {"Ctrl+F9", key::CtrlF9, " Режим быстрого выполнения программы"},
        {"F9", key::F9, " Режим трассировки программы"},
        {"Alt+F9", key::AltF9, " Режим реального времени"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend backend;
        DebuggerSession s({}, &backend);
        s.d.model.trace.trace_delay = 0;
        s.place(0x0100, {0x23, 0xC3, 0x00, 0x01});  // INX H / JMP 0100h, for ever
        std::string last_row, code_title;
        backend.on_key_wait = [&](size_t asks) {
            if (asks == 2) backend.screen_size = {40, 120};
            if (asks != 6) return;
            last_row = screen_text(39);
            code_title = screen_text(s.d.layout.code.top, s.d.layout.code.left, s.d.layout.code.right);
            backend.push({key::Esc});
        };
        ASSERT_TRUE(s.press({c.run}));
        backend.on_key_wait = nullptr;
        EXPECT_EQ(last_row.find(c.notice), 0u) << last_row;
        EXPECT_NE(code_title.find("Код программы"), std::string::npos) << code_title;
        EXPECT_EQ(s.d.layout.memory_bytes_per_row, 16);
        EXPECT_NE(screen_text(39).find("нажата клавиша"), std::string::npos) << screen_text(39);
    }
}

// A size that changes while a dialog is open is followed as soon as the
// dialog closes, without waiting for another key. (The size changes as the
// dialog reads a Down, so that the screen has followed it before the Esc,
// as with a terminal's resize event.)
TEST(ScreenSize, AResizeUnderADialogIsLaidOutWhenItCloses) {
    const KeyCode dialogs[] = {key::F1, key::AltO, key::AltS};
    for (KeyCode dialog : dialogs) {
        SCOPED_TRACE(dialog);
        HeadlessBackend backend;
        DebuggerSession s({}, &backend);
        s.place(0x0100, {0x31, 0x00, 0x10, 0x76});
        backend.on_key_wait = [&](size_t) {
            if (backend.pending() == 2) backend.screen_size = {40, 120};
        };
        ASSERT_TRUE(s.press({dialog, key::Down, key::Esc}));
        backend.on_key_wait = nullptr;
        EXPECT_EQ(s.d.layout.memory_bytes_per_row, 16);
        EXPECT_EQ(screen_text(39).find(" Alt+M - память"), 0u) << screen_text(39);
        EXPECT_NE(screen_text(s.d.layout.code.top, s.d.layout.code.left, s.d.layout.code.right).find("Код программы"),
                  std::string::npos);
    }
}

}  // namespace
