// Single steps, animated traces and full-speed runs through the key loop:
// the stop rules, the key that stops a run, the code window's follow rule,
// the breakpoint command and the counter reset.
#include "dbg/app/run_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "dbg/app/command_ids.h"
#include "dbg/testing/debugger_session.h"
#include "dbg/testing/window_test_support.h"

namespace {

// A session with a program at 0100h and no pause between traced instructions.
class RunSession : public DebuggerSession {
public:
    explicit RunSession(std::initializer_list<uint8_t> program, HeadlessBackend* backend = nullptr)
        : DebuggerSession({}, backend) {
        d.model.trace.trace_delay = 0;
        place(0x0100, program);
    }
};

}  // namespace

TEST(RunControlDelay, HundredthsOfADelayValue) {
    const uint16_t cases[][2] = {{0, 0}, {1, 2}, {18, 51}, {20, 57}, {35, 100}, {655, 1871}, {656, 1}};
    for (const auto& c : cases) EXPECT_EQ(delay_hundredths(c[0]), c[1]) << c[0];
}

// A key that waits ends the pause of the longest delay (a second) at once;
// it is left waiting for the trace's stop test.
TEST(RunControlDelay, AWaitingKeyEndsThePause) {
    RunSession s({0x00});
    s.keys().push(key::F9);
    const auto start = std::chrono::steady_clock::now();
    wait_delay(kTraceDelayMax);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_NE(kbd_peek(), 0);
}

TEST(RunControlStep, OneInstructionWithoutStopTest) {
    struct Case {
        const char* name;
        uint8_t opcode;
        uint16_t pc_after;
        uint32_t cycles;
    };
    const Case cases[] = {{"NOP", 0x00, 0x0101, 4}, {"HLT", 0x76, 0x0100, 7}, {"unassigned 08h", 0x08, 0x0100, 0}};
    for (KeyCode k : {key::F7, key::F8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            RunSession s({c.opcode, 0x00});
            s.d.model.toggle_breakpoint(0x0100);  // a step ignores breakpoints
            ASSERT_TRUE(s.press({k}));
            EXPECT_EQ(s.d.model.state.PC, c.pc_after);
            EXPECT_EQ(s.d.model.state.cycle_count, c.cycles);
            EXPECT_EQ(cycle_counter_text(), "000000000" + std::to_string(c.cycles));
            EXPECT_NE(screen_text(21).find(c.pc_after == 0x0100 ? "0100h" : "0101h"), std::string::npos);
        }
    }
}

TEST(RunControlStep, CodeWindowFollowsPcWithFourLinesAbove) {
    RunSession s({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC3, 0x02, 0x01});
    // Straight code keeps top_line until PC would reach the sixth line.
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(s.d.model.code.top_line, 0x0100);
    EXPECT_EQ(code_line_attr(4), 0x1B);
    ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(s.d.model.state.PC, 0x0105);
    EXPECT_EQ(s.d.model.code.top_line, 0x0101);
    EXPECT_EQ(code_line(4), "  0105  NOP              ");
    EXPECT_EQ(code_line_attr(4), 0x1B);
    // A jump back to an address above the first line puts PC on the first line.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(s.d.model.state.PC, 0x0102);
    EXPECT_EQ(s.d.model.code.top_line, 0x0102);
    EXPECT_EQ(code_line_attr(0), 0x1B);
}

TEST(RunControlStop, TraceAndRunStopRules) {
    struct Case {
        const char* name;
        std::vector<uint8_t> program;  // at 0100h
        std::vector<uint16_t> breakpoints;
        uint16_t pc_after;
        uint32_t cycles;
    };
    const std::vector<uint8_t> nops = {0x00, 0x00, 0x00, 0x00, 0x76};
    const Case cases[] = {
        {"HLT", {0x76}, {}, 0x0100, 7},
        {"JMP to itself", {0xC3, 0x00, 0x01}, {}, 0x0100, 10},
        {"unassigned", {0x00, 0xCB}, {}, 0x0101, 4},
        {"runs to HLT", nops, {}, 0x0104, 23},
        {"breakpoint", nops, {0x0102}, 0x0102, 8},
        {"starts on a breakpoint", nops, {0x0100, 0x0103}, 0x0103, 12},
        {"breakpoint never reached", nops, {0x0200, 0x0300}, 0x0104, 23},
    };
    for (KeyCode k : {key::F9, key::AltG, key::CtrlF9}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (k == key::CtrlF9 ? " (run)" : " (trace)"));
            RunSession s({});
            s.place(0x0100, {});
            for (size_t i = 0; i < c.program.size(); ++i)
                write_byte(s.memory(), static_cast<uint16_t>(0x0100 + i), c.program[i]);
            for (uint16_t b : c.breakpoints) s.d.model.toggle_breakpoint(b);
            ASSERT_TRUE(s.press({k}));
            EXPECT_EQ(s.d.model.state.PC, c.pc_after);
            EXPECT_EQ(s.d.model.state.cycle_count, c.cycles);
            EXPECT_EQ(std::stoul(cycle_counter_text()), c.cycles);
            // Why it stopped, until the next key; then the key help is back.
            EXPECT_EQ(screen_text(24, 1, 8), "Останов:");
            ASSERT_TRUE(s.press({key_for_char('x')}));
            EXPECT_EQ(screen_text(24, 1, 5), "Alt+M");
        }
    }
}

TEST(RunControlStop, KeyThatStopsARunIsCarriedOut) {
    // 0100: NOP; 0101: JMP 0100 never stops by itself.
    {
        RunSession s({0x00, 0xC3, 0x00, 0x01});
        // A letter stops the run after its first instruction and is then
        // read and ignored.
        ASSERT_TRUE(s.press({key::CtrlF9, key_for_char('a')}));
        EXPECT_EQ(s.d.model.state.PC, 0x0101);
        EXPECT_EQ(s.d.model.state.cycle_count, 4u);
        EXPECT_EQ(s.keys().pending(), 0u);
    }
    {
        RunSession s({0x00, 0xC3, 0x00, 0x01});
        // F9 stops the run and starts a trace, which the letter stops.
        ASSERT_TRUE(s.press({key::CtrlF9, key::F9, key_for_char('a')}));
        EXPECT_EQ(s.d.model.state.PC, 0x0100);
        EXPECT_EQ(s.d.model.state.cycle_count, 14u);
    }
    {
        RunSession s({0x00, 0xC3, 0x00, 0x01});
        // Alt+X stops a trace and then ends the program.
        EXPECT_FALSE(s.press({key::F9, key::AltX}));
        EXPECT_EQ(s.d.model.state.PC, 0x0101) << s.keys().pending();
    }
}

TEST(RunControlStop, NoticeOnRow24WhileRunning) {
    RunSession s({0x76});
    full_speed_run(s.d);
    EXPECT_EQ(screen_text(24, 0, 38), " Режим быстрого выполнения программы ..");
    EXPECT_EQ(screen_attr(24, 0), 0x17);
    EXPECT_EQ(screen_attr(24, 79), 0x17);
    animated_trace(s.d);
    EXPECT_EQ(screen_text(24, 0, 30), " Режим трассировки программы ..");
    EXPECT_EQ(screen_attr(24, 79), 0x17);
}

TEST(RunControlTrace, FollowRuleWithAndWithoutCurrentInstruction) {
    // Eight NOPs then HLT at 0108h.
    for (uint16_t show : {1, 0}) {
        SCOPED_TRACE(show);
        RunSession s({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76});
        s.d.model.trace.show_current_instruction = show;
        ASSERT_TRUE(s.press({key::F9}));
        EXPECT_EQ(s.d.model.state.PC, 0x0108);
        if (show) {
            // Followed at every step: PC ends on the fifth line.
            EXPECT_EQ(s.d.model.code.top_line, 0x0104);
            EXPECT_EQ(code_line(4), "  0108  HLT              ");
            EXPECT_EQ(code_line_attr(4), 0x1B);
        } else {
            EXPECT_EQ(s.d.model.code.top_line, 0x0108);
            EXPECT_EQ(code_line(0), "  0108  HLT              ");
            EXPECT_EQ(code_line_attr(0), 0x1B);
        }
    }
}

TEST(RunControlTrace, OptionsChooseWhatIsDrawnAfterEachInstruction) {
    // MVI A,1 / INR A / OUT 80h / INR A / HLT: the screen is read each time
    // it is shown; the last time the trace notice is on it is the pause after
    // the HLT, when the trace has drawn what its options name. The register
    // window was last drawn at start-up, with PC 0000h.
    struct Case {
        uint16_t ports, registers, instruction;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.registers);
        HeadlessBackend backend;
        backend.record_presents = true;
        RunSession s({0x3E, 0x01, 0x3C, 0xD3, 0x80, 0x3C, 0x76}, &backend);
        s.d.model.trace.trace_delay = 1;
        s.d.model.trace.show_ports = c.ports;
        s.d.model.trace.show_registers = c.registers;
        s.d.model.trace.show_current_instruction = c.instruction;
        backend.shown.clear();
        ASSERT_TRUE(s.press({key::F9}));
        std::vector<std::string> last_test;
        for (const ScreenCopy& shown : backend.shown)
            if (copy_text(shown, 24, 1, 17) == "Режим трассировки") {
                last_test.clear();
                for (int r = 0; r < kScreenRows; ++r) last_test.push_back(copy_text(shown, r, 0, kScreenCols - 1));
            }
        ASSERT_EQ(last_test.size(), size_t{kScreenRows});
        EXPECT_NE(last_test[17].find(c.registers ? "A:    03h" : "A:    00h"), std::string::npos) << last_test[17];
        EXPECT_NE(last_test[21].find(c.registers ? "PC:    0106h" : "PC:    0000h"), std::string::npos);
        EXPECT_NE(last_test[12].find(c.ports ? "P: 1" : "P: 0"), std::string::npos) << last_test[12];
        // The line of the PC during the trace: followed, or left as it was.
        EXPECT_NE(last_test[3 + (c.instruction ? 4 : 0)].find(c.instruction ? "0106  HLT" : "0100  MVI"),
                  std::string::npos);
        // Afterwards every window shows the end state.
        EXPECT_NE(screen_text(17).find("A:    03h"), std::string::npos);
        EXPECT_NE(screen_text(12).find("P: 1"), std::string::npos);
        EXPECT_NE(screen_text(21).find("PC:    0106h"), std::string::npos);
    }
}

TEST(RunControlRun, EndsWithListingFromPc) {
    RunSession s({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76});
    ASSERT_TRUE(s.press({key::CtrlF9}));
    EXPECT_EQ(s.d.model.code.top_line, 0x0108);
    EXPECT_EQ(code_line(0), "  0108  HLT              ");
    EXPECT_NE(screen_text(21).find("0108h"), std::string::npos);
}

TEST(RunControlRun, LoopProgramWithUnreachedBreakpoints) {
    // MVI C,1 / MVI B,1 / LXI D,0 / DCX D / MOV A,D / ORA E / JNZ / DCR B /
    // JNZ / DCR C / JNZ / HLT: 262152 instructions, 1572925 states.
    const std::initializer_list<uint8_t> loop = {0x0E, 0x01, 0x06, 0x01, 0x11, 0x00, 0x00, 0x1B, 0x7A, 0xB3, 0xC2,
                                                 0x07, 0x00, 0x05, 0xC2, 0x04, 0x00, 0x0D, 0xC2, 0x02, 0x00, 0x76};
    for (int breakpoints : {0, 10}) {
        SCOPED_TRACE(breakpoints);
        RunSession s({});
        s.place(0x0000, loop);
        for (int i = 0; i < breakpoints; ++i) s.d.model.toggle_breakpoint(static_cast<uint16_t>(0x1000 + i));
        ASSERT_TRUE(s.press({key::CtrlF9}));
        EXPECT_EQ(s.d.model.state.PC, 0x0015);
        EXPECT_EQ(s.d.model.state.cycle_count, 1572925u);
        EXPECT_EQ(cycle_counter_text(), "0001572925");
        EXPECT_EQ(s.d.model.state.B | s.d.model.state.C | s.d.model.state.D | s.d.model.state.E, 0);
    }
}

TEST(RunControlBreakpoints, CommandTogglesAtTopLine) {
    RunSession s({0x3E, 0x05, 0x00, 0x00, 0x76});
    // On the PC line the breakpoint is held but the line stays 1Bh.
    ASSERT_TRUE(s.press({key::Enter}));
    EXPECT_TRUE(s.d.model.breakpoint_at(0x0100));
    EXPECT_EQ(code_line_attr(0), 0x1B);
    ASSERT_TRUE(s.press({key::Down, key::CtrlF8}));
    EXPECT_TRUE(s.d.model.breakpoint_at(0x0102));
    EXPECT_EQ(code_line(0), "  0102  NOP              ");
    EXPECT_EQ(code_line_attr(0), 0x4B);
    EXPECT_EQ(code_line_attr(1), 0x30);
    debugger_run_menu_id(s.d, command::toggle_breakpoint);
    EXPECT_FALSE(s.d.model.breakpoint_at(0x0102));
    EXPECT_EQ(code_line_attr(0), 0x30);
    EXPECT_EQ(s.d.model.breakpoints().count, 1);
}

TEST(RunControlBreakpoints, ListKeepsOrderAndHoldsAtMost99) {
    RunSession s({});
    for (uint16_t a : {0x0100, 0x0200, 0x0300, 0x0400, 0x0100}) {
        s.d.model.code.top_line = a;
        breakpoint_command(s.d);
    }
    ASSERT_EQ(s.d.model.breakpoints().count, 3);
    EXPECT_EQ(s.d.model.breakpoints().addresses[0], 0x0200);
    EXPECT_EQ(s.d.model.breakpoints().addresses[1], 0x0300);
    EXPECT_EQ(s.d.model.breakpoints().addresses[2], 0x0400);
    for (uint16_t a = 0x1000; s.d.model.breakpoints().count < 99; ++a) s.d.model.toggle_breakpoint(a);
    // Full: a new address is refused; a held one can still be taken away.
    s.d.model.code.top_line = 0x0500;
    breakpoint_command(s.d);
    EXPECT_FALSE(s.d.model.breakpoint_at(0x0500));
    EXPECT_EQ(s.d.model.breakpoints().count, 99);
    s.d.model.code.top_line = 0x0200;
    breakpoint_command(s.d);
    EXPECT_FALSE(s.d.model.breakpoint_at(0x0200));
    EXPECT_EQ(s.d.model.breakpoints().count, 98);
}

TEST(RunControlCounter, ResetShowsTenZerosThenCountsOn) {
    RunSession s({0x3E, 0x05, 0x00});
    ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(cycle_counter_text(), "0000000007");
    ASSERT_TRUE(s.press({key::AltC}));
    EXPECT_EQ(s.d.model.state.cycle_count, 0u);
    EXPECT_EQ(screen_text(13, 11, 30), "╡Такты : 0000000000╞");
    ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(cycle_counter_text(), "0000000004");
}
