/*
 * Checks how the code window lists memory as instructions, colours the lines, scrolls, follows PC
 * and asks for a start point. The fixture opens a window on a fresh model; a test then sets up
 * memory, PC, the top line or the start point, calls the window functions and reads the outcome
 * from the screen and the model. The model's top_line and start_point carry the position from one
 * call to the next. Keys for a prompt are queued before the call that reads them, and screens
 * recorded on the way show boxes already closed when it returns.
 */
#include <gtest/gtest.h>

#include "dbg/testing/window_test_support.h"
#include "dbg/windows/code_window.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace {

// Listing line j, from 0 to 9, is on screen row 3 + j. The frame takes rows 2 and 13 and columns 5
// and 31.
class CodeWindowTest : public ::testing::Test {
protected:
    // Has to be declared before memory and top_line: both are references into its model, and
    // members are initialised in order of declaration.
    WindowTestScreen screen;
    EmulatedMemory& memory = screen.model.memory;
    CodeWindow w;
    uint16_t& top_line = screen.model.code.top_line;

    // Memory comes first, as the listing is read from it. The create call is handed w and has to
    // return that same record, not a new one.
    void SetUp() override {
        ASSERT_FALSE(memory.unavailable);
        ASSERT_EQ(code_window_create(screen.model, kKitLayout.code, &w), &w);
    }
    // keep_object, because w is a member of the fixture and must not be deleted.
    void TearDown() override { code_window_destroy(&w, Disposal::keep_object); }
    // The address has 16 bits, so bytes poked from FFFF go on at 0000.
    void poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) write_byte(memory, address++, b);
    }
    // Takes all 25 cells between the borders, so an expected string needs its trailing blanks too.
    static std::string line(int j) { return screen_text(3 + j, 6, 30); }
    static std::string line_address(int j) { return screen_text(3 + j, 8, 11); }
    static void expect_line_attr(int j, uint8_t a) {
        for (int c = 6; c <= 30; ++c) EXPECT_EQ(screen_attr(3 + j, c), a) << "line " << j << " column " << c;
    }
    // Whether any screen shown held the wait box's message.
    bool wait_box_was_shown() {
        // The box is closed before the scroll returns, so the current screen can't tell. The
        // recorded screens are not cleared here, so false speaks for the whole test so far.
        for (const ScreenCopy& s : screen.keys().shown)
            if (copy_text(s, 10, 29, 51) == "Подождите секундочку...") return true;
        return false;
    }
};

TEST_F(CodeWindowTest, CreationDrawsFrameTitleAndMarks) {
    EXPECT_EQ(screen_text(2, 5, 31), "┌───── Код программы ─────╖");
    EXPECT_EQ(cell_char(scr_peek(3, 5)), 0x10);
    EXPECT_EQ(cell_char(scr_peek(3, 31)), 0x11);
    EXPECT_EQ(screen_attr(3, 5), 0x30);
    EXPECT_EQ(screen_attr(2, 11), 0x30);
    // Stop is on in a new window, and tests below that don't set it rely on this.
    EXPECT_EQ(screen.model.code.stop_at_start, 1);
}

TEST_F(CodeWindowTest, LinesAndColours) {
    poke(0x0100, {0x3E, 0x05, 0x01, 0x34, 0x12, 0xC3, 0x00, 0x01, 0xCB});
    screen.model.state.PC = 0x0100;
    screen.model.toggle_breakpoint(0x0100);  // under the PC line
    screen.model.toggle_breakpoint(0x0102);
    code_window_draw(w, 0x0100, CodeViewKind::disassembly);
    EXPECT_EQ(line(0), "  0100  MVI  A, 05       ");
    EXPECT_EQ(line(1), "  0102  LXI  B, 1234     ");
    EXPECT_EQ(line(2), "  0105  JMP  0100        ");
    EXPECT_EQ(line(3), "  0108  ????             ");
    EXPECT_EQ(line(4), "  0109  NOP              ");
    EXPECT_EQ(line(9), "  010E  NOP              ");
    expect_line_attr(0, 0x1B);
    expect_line_attr(1, 0x4B);
    for (int j = 2; j < 10; ++j) expect_line_attr(j, 0x30);
    EXPECT_EQ(screen_text(13, 11, 30), "╡Такты : 0000000000╞");
    EXPECT_EQ(screen_attr(13, 20), 0x30);
}

TEST_F(CodeWindowTest, CounterShowsTenUnsignedDigits) {
    // 2147483648 is the first count that a signed 32-bit format would print as negative, and
    // 4294967295 the largest that fits the counter. Both need all ten digits, and the frame
    // character after them must survive.
    for (uint32_t count : {4u, 2147483647u, 2147483648u, 4294967295u}) {
        screen.model.state.cycle_count = count;
        code_window_draw(w, 0, CodeViewKind::disassembly);
        char digits[11];
        std::snprintf(digits, sizeof digits, "%010u", count);
        EXPECT_EQ(screen_text(13, 20, 29), digits);
        EXPECT_EQ(screen_text(13, 30, 30), "╞");
    }
}

TEST_F(CodeWindowTest, ListingWrapsPastFFFF) {
    // The CALL opcode is the last byte of memory and its operand comes from 0000 and 0001. The
    // next line is therefore 0002, where 3E takes the zero at 0003 as its operand.
    poke(0xFFFF, {0xCD});
    poke(0x0000, {0x34, 0x12, 0x3E});
    code_window_draw(w, 0xFFFC, CodeViewKind::disassembly);
    EXPECT_EQ(line(0), "  FFFC  NOP              ");
    EXPECT_EQ(line(3), "  FFFF  CALL 1234        ");
    EXPECT_EQ(line(4), "  0002  MVI  A, 00       ");
    EXPECT_EQ(line_address(5), "0004");
}

TEST_F(CodeWindowTest, PreviousInstructionCases) {
    poke(0x0100, {0x3E, 0x05, 0x01, 0x34, 0x12});
    screen.model.code.start_point = 0x0100;
    EXPECT_EQ(previous_instruction(w, 0x0105), 0x0102);
    // The LXI at 0102 covers 0102 to 0104, so no instruction read from the start point begins at
    // 0104. The answer is then just the address one lower.
    EXPECT_EQ(previous_instruction(w, 0x0104), 0x0103);
    EXPECT_EQ(previous_instruction(w, 0x0102), 0x0100);  // passes the target, finds it after a full turn
    EXPECT_EQ(previous_instruction(w, 0x0100), 0x0100);  // at the start point, stop on
    // With stop on, an address below the start point gives the start point itself, which is higher
    // than the address asked about. With stop off the same question gives the NOP just before,
    // 004F.
    EXPECT_EQ(previous_instruction(w, 0x0050), 0x0100);
    screen.model.code.stop_at_start = 0;
    EXPECT_EQ(previous_instruction(w, 0x0050), 0x004F);
}

TEST_F(CodeWindowTest, UpAtTheStartPointWithStopOnKeepsTheListing) {
    screen.model.code.start_point = top_line = 0x0200;
    code_window_scroll_up(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0200);
    EXPECT_EQ(line_address(0), "0200");
    // No box means that the scroll ended without the long walk through memory.
    EXPECT_FALSE(wait_box_was_shown());
}

TEST_F(CodeWindowTest, UpAtTheStartPointWithStopOffWalksTheWholeMemory) {
    // Taken before the scroll, to compare with what the wait box covered.
    ScreenCopy before = screen_shot();
    screen.model.code.start_point = top_line = 0x0200;
    screen.model.code.stop_at_start = 0;
    code_window_scroll_up(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x01FF);
    EXPECT_EQ(line_address(0), "01FF");
    EXPECT_TRUE(wait_box_was_shown());
    // The box is gone: its rows are as they were.
    for (int r = 9; r <= 13; ++r) EXPECT_EQ(screen_text(r, 32, 58), copy_text(before, r, 32, 58)) << r;
}

TEST_F(CodeWindowTest, UpRightAfterTheStartPointNeedsNoWalk) {
    poke(0x0300, {0x01, 0x34, 0x12});
    screen.model.code.start_point = 0x0300;
    // The LXI at the start point ends at 0302, so the step from 0303 back to 0300 is found at
    // once. The stop setting must make no difference to that.
    for (uint16_t stop : {1, 0}) {
        screen.model.code.stop_at_start = stop;
        top_line = 0x0303;
        code_window_scroll_up(w, CodeViewKind::disassembly);
        EXPECT_EQ(top_line, 0x0300);
        EXPECT_FALSE(wait_box_was_shown());
    }
}

TEST_F(CodeWindowTest, UpAndDownStepByInstructions) {
    poke(0x0100, {0x3E, 0x05, 0x01, 0x34, 0x12});
    screen.model.code.start_point = top_line = 0x0100;
    // Down adds the length of the top instruction, 2 and then 3. Up has to find the same
    // boundaries again by decoding from the start point, as stepping back by bytes would land
    // inside the LXI.
    code_window_scroll_down(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0102);
    code_window_scroll_down(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0105);
    EXPECT_EQ(line_address(0), "0105");
    code_window_scroll_up(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0102);
    code_window_scroll_up(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0100);
    EXPECT_EQ(line(0), "  0100  MVI  A, 05       ");
}

TEST_F(CodeWindowTest, FollowKeepsTheTopUntilPCWouldReachTheSixthLine) {
    screen.model.code.start_point = top_line = 0x0100;  // NOPs all the way
    for (uint16_t pc = 0x0101; pc <= 0x0104; ++pc) {
        screen.model.state.PC = pc;
        follow_pc(w, CodeViewKind::disassembly);
        EXPECT_EQ(top_line, 0x0100) << pc;
        expect_line_attr(pc - 0x0100, 0x1B);
    }
    screen.model.state.PC = 0x0105;
    follow_pc(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0101);
    expect_line_attr(4, 0x1B);  // the fifth line
}

TEST_F(CodeWindowTest, FollowAfterJumpsBack) {
    screen.model.code.start_point = 0x0100;
    top_line = 0x0110;
    screen.model.state.PC = 0x0112;  // back to a line in view
    follow_pc(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0110);
    // For a PC above the view, PC itself becomes the top, not an address four instructions
    // earlier.
    screen.model.state.PC = 0x0108;  // above the first line
    follow_pc(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0108);
    expect_line_attr(0, 0x1B);
    screen.model.state.PC = 0x0100;  // the start point
    // From 00F0 the start point is 16 NOPs down, out of view. Stepping back from the start point
    // stays on it while stop is on, so the top becomes 0100.
    top_line = 0x00F0;
    follow_pc(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0100);
}

TEST_F(CodeWindowTest, FollowReanchorsAPCOffTheInstructionChain) {
    poke(0x0100, {0x01, 0x34, 0x12, 0x01, 0x34, 0x12});
    screen.model.code.start_point = 0x00F0;
    top_line = 0x0100;
    screen.model.state.PC = 0x0104;  // inside the second LXI as read from 0100
    follow_pc(w, CodeViewKind::disassembly);
    // The expected top is worked out by four steps back from PC, the same distance that puts PC on
    // the fifth line in an ordinary run of instructions.
    EXPECT_EQ(top_line, previous_instruction(
                            w, previous_instruction(w, previous_instruction(w, previous_instruction(w, 0x0104)))));
    EXPECT_NE(top_line, 0x0100);
}

TEST_F(CodeWindowTest, FollowBelowTheStartPointKeepsPCInView) {
    // Stepping back from an address below the start point would give 0100, beyond PC, and PC would
    // drop out of the listing. So PC becomes the top here.
    screen.model.code.start_point = 0x0100;
    top_line = 0x0010;
    screen.model.state.PC = 0x0020;  // far below the top line, and below the start point
    follow_pc(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0020);
    expect_line_attr(0, 0x1B);
    // Just above the start point the walk stops there.
    top_line = 0x00F0;
    screen.model.state.PC = 0x0102;
    follow_pc(w, CodeViewKind::disassembly);
    EXPECT_EQ(top_line, 0x0100);
    expect_line_attr(2, 0x1B);
}

TEST_F(CodeWindowTest, StartPointPromptAcceptsAValueAndKeepsIt) {
    std::optional<uint16_t> last;
    ScreenCopy before = screen_shot();
    screen.keys().type("2xa0");  // the prompt takes hex digits only: x is not entered
    screen.keys().push(key::Enter);
    code_window_start_point_command(w, last, CodeViewKind::disassembly);
    // The screen as it was before the first key was read: the box is open and its field still
    // empty.
    const ScreenCopy& box = screen.keys().before_key.at(0);
    EXPECT_EQ(copy_text(box, 9, 18, 62), "┌───────────────────────────────────────────┐");
    EXPECT_EQ(copy_text(box, 10, 23, 57), "Введите адрес начальной трансляции:");
    EXPECT_EQ(copy_attr(box, 10, 23), 0x17);
    EXPECT_EQ(copy_attr(box, 11, 37), 0x07);
    EXPECT_EQ(last, 0x02A0);
    EXPECT_EQ(screen.model.code.start_point, 0x02A0);
    EXPECT_EQ(top_line, 0x02A0);
    EXPECT_EQ(line_address(0), "02A0");
    for (int r = 9; r <= 13; ++r) EXPECT_EQ(screen_text(r, 32, 64), copy_text(before, r, 32, 64)) << r;

    // Esc brings back the value accepted before.
    code_window_scroll_down(w, CodeViewKind::disassembly);
    // Both the start point and the top line are moved away first, so the checks below can pass
    // only if Esc puts them back. The typed 55 is dropped.
    screen.model.code.start_point = 0;
    screen.keys().type("55");
    screen.keys().push(key::Esc);
    code_window_start_point_command(w, last, CodeViewKind::disassembly);
    EXPECT_EQ(screen.model.code.start_point, 0x02A0);
    EXPECT_EQ(top_line, 0x02A0);
}

TEST_F(CodeWindowTest, StartPointPromptWithoutAnyValueChangesNothing) {
    std::optional<uint16_t> last;
    screen.model.code.start_point = 0x10;
    top_line = 0x20;
    // Enter on an empty field counts as no answer, and with nothing accepted earlier there is no
    // value to fall back on.
    screen.keys().push(key::Enter);
    code_window_start_point_command(w, last, CodeViewKind::disassembly);
    EXPECT_FALSE(last.has_value());
    EXPECT_EQ(screen.model.code.start_point, 0x10);
    EXPECT_EQ(top_line, 0x20);
    // 7 is a marker: a refused prompt must leave the caller's variable untouched.
    uint16_t value = 7;
    screen.keys().push(key::Esc);
    EXPECT_FALSE(ask_start_address("Введите адрес начальной трансляции:", value));
    EXPECT_EQ(value, 7);
}

TEST(CodeWindowRecord, CreateWithoutARecordMakesOne) {
    WindowTestScreen screen;
    CodeWindow* w = code_window_create(screen.model, kKitLayout.code, nullptr);
    ASSERT_NE(w, nullptr);
    code_window_set_stop_at_start(*w, false);
    EXPECT_EQ(screen.model.code.stop_at_start, 0);
    // The record was made by the create call, so it goes together with its window, and w must not
    // be used afterwards.
    code_window_destroy(w, Disposal::delete_object);
    EXPECT_EQ(screen_text(2, 5, 31), std::string(27, ' '));
}

}  // namespace
