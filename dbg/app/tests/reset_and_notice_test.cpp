// Starting the program again (Ctrl+F2 and its menu item), the status row's
// word when the kit's model did what the chip would not, and a .com program
// loaded with its console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/app/command_ids.h"
#include "dbg/testing/debugger_session.h"
#include "dbg/testing/greet_program.h"
#include "dbg/windows/model_difference_text.h"
#include "test_support/temp_dir.h"

namespace {

std::string status_row() { return screen_text(24); }

// A headless backend that keeps the screen as each key was awaited.
struct RecordingBackend : HeadlessBackend {
    RecordingBackend() { record_before_key = true; }
};

// 0100 MVI A,05 / STA 0200 / INR A / HLT, and a debug file of it.
const std::vector<uint8_t> kProgram = {0x3E, 0x05, 0x32, 0x00, 0x02, 0x3C, 0x76};

TEST(ResetProgram, BringsBackTheMachineAsLoadedKeepingBreakpointsAndLabels) {
    TempDir dir;
    const std::string path = dir.file("prog.dbg");
    write_file(path, debug_file_bytes(kProgram));
    write_file(dir.file("prog.sym"), {'O', 'R', 'G', ' ', '0', '1', '0', '0', '\n', 'L', 'A', 'B',
                                      'E', 'L', ' ', '0', '1', '0', '5', ' ', 'I',  'N', 'C', '\n'});
    DebuggerSession s({path});
    ASSERT_TRUE(s.started());
    s.d.model.trace.trace_delay = 0;
    ASSERT_EQ(s.d.model.state.PC, 0x0100);
    s.d.model.toggle_breakpoint(0x0105);
    // The run: MVI, STA, stop at the breakpoint; then on to HLT.
    ASSERT_TRUE(s.press({key::CtrlF9}));
    ASSERT_TRUE(s.press({key::CtrlF9}));
    ASSERT_EQ(s.d.model.state.A, 0x06);
    ASSERT_EQ(read_byte(s.memory(), 0x0200), 0x05);
    s.d.model.state.port_80 = 0x12;
    s.d.model.state.SP = 0x4000;
    write_byte(s.memory(), 0x0100, 0x00);  // even the program's own bytes
    struct Way {
        const char* name;
        void (*run)(DebuggerSession&);
    };
    const Way ways[] = {
        {"Ctrl+F2", [](DebuggerSession& t) { ASSERT_TRUE(t.press({key::CtrlF2})); }},
        {"menu",
         [](DebuggerSession& t) {
             debugger_run_menu_id(t.d, command::reset_program);
             debugger_draw_status(t.d);
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        s.d.model.state.cycle_count = 99;
        w.run(s);
        const MachineState& st = s.d.model.state;
        EXPECT_EQ(st.PC, 0x0100);
        EXPECT_EQ(st.A, 0x00);
        EXPECT_EQ(st.SP, 0x0000);
        EXPECT_EQ(st.port_80, 0x00);
        EXPECT_EQ(st.cycle_count, 0u);
        EXPECT_EQ(read_byte(s.memory(), 0x0100), 0x3E);
        EXPECT_EQ(read_byte(s.memory(), 0x0200), 0x00);
        EXPECT_TRUE(s.d.model.breakpoint_at(0x0105));
        EXPECT_TRUE(s.d.model.symbols.loaded);
        EXPECT_EQ(history_size(s.d.model.history), 0u);
        EXPECT_EQ(code_line(0), "  0100  MVI  A, 05       ");
        EXPECT_EQ(cycle_counter_text(), "0000000000");
        EXPECT_NE(status_row().find("Программа сброшена"), std::string::npos) << status_row();
        // Run again: the same stop as the first time.
        ASSERT_TRUE(s.press({key::CtrlF9}));
        EXPECT_EQ(s.d.model.state.PC, 0x0105);
        EXPECT_EQ(s.d.model.state.A, 0x05);
    }
}

TEST(ResetProgram, WithNothingLoadedIsTheStartUpMachine) {
    DebuggerSession s;
    s.place(0x0300, {0x3E, 0x07});
    s.d.model.state.SP = 0x1234;
    ASSERT_TRUE(s.press({key::F7, key::CtrlF2}));
    EXPECT_EQ(s.d.model.state.PC, 0x0000);
    EXPECT_EQ(s.d.model.state.A, 0x00);
    EXPECT_EQ(s.d.model.state.SP, 0x0000);
    EXPECT_EQ(read_byte(s.memory(), 0x0300), 0x00);
}

TEST(ModelNotice, AfterACallInTheKitsModelUntilTheNextKey) {
    DebuggerSession s;
    s.d.model.state.SP = 0x1000;
    s.place(0x0100, {0xCD, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00});
    ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(status_row().rfind(" Модель комплекта: на КР580ВМ80А в стек записан 0103h, а не 0100h ", 0), 0u)
        << status_row();
    EXPECT_EQ(screen_attr(24, 0), 0x17);
    // A NOP differs in nothing: the key help is back.
    ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(status_row().find("Модель"), std::string::npos) << status_row();
    // The chip's model chosen: a call says nothing.
    s.d.model.cpu = CpuModel::exact;
    s.place(0x0100, {});
    ASSERT_TRUE(s.press({key::F7}));
    EXPECT_EQ(status_row().find("Модель"), std::string::npos) << status_row();
}

// F8 on an instruction that is not a call taken is a step, with a step's notice.
TEST(ModelNotice, AfterAStepOfF7OrF8OverAnRst) {
    for (KeyCode k : {key::F7, key::F8}) {
        SCOPED_TRACE(k == key::F7 ? "F7" : "F8");
        DebuggerSession s;
        s.d.model.state.SP = 0x1000;
        s.place(0x0100, {0xCF});  // RST 1: in the kit's model a jump to 0008h
        ASSERT_TRUE(s.press({k}));
        EXPECT_EQ(s.d.model.state.PC, 0x0008);
        EXPECT_EQ(status_row().rfind(" Модель комплекта: RST - переход; на КР580ВМ80А в стек записан 0101h", 0), 0u)
            << status_row();
    }
}

TEST(ModelNotice, ATraceShowsItAfterTheInstructionThatDiffers) {
    HeadlessBackend backend;
    backend.record_presents = true;
    DebuggerSession s({}, &backend);
    s.d.model.trace.trace_delay = 1;  // a pause, so that each instruction is shown
    s.d.model.state.SP = 0x1000;
    // 0100 NOP / CALL 0105 / 0105 HLT
    s.place(0x0100, {0x00, 0xCD, 0x05, 0x01, 0x00, 0x76});
    ASSERT_TRUE(s.press({key::F9}));
    EXPECT_EQ(s.d.model.state.PC, 0x0105);
    const std::string notice = " Модель комплекта: на КР580ВМ80А в стек записан 0104h, а не 0101h";
    size_t first = backend.shown.size();
    for (size_t i = 0; i < backend.shown.size() && first == backend.shown.size(); ++i)
        if (shot_text(backend.shown[i], 24).rfind(notice, 0) == 0) first = i;
    ASSERT_LT(first, backend.shown.size());
    // Not before the call: the NOP's own pause shows the trace's notice.
    bool trace_notice_before = false;
    for (size_t i = 0; i < first; ++i)
        trace_notice_before =
            trace_notice_before || shot_text(backend.shown[i], 24).find("Режим трассировки") != std::string::npos;
    EXPECT_TRUE(trace_notice_before);
}

TEST(ModelNotice, TextsOfEachKind) {
    ModelDifference rst;
    rst.kind = DifferenceKind::pushed;
    rst.chip_word = 0x0039;
    ModelDifference sbb;
    sbb.kind = DifferenceKind::result;
    sbb.chip_a = 0xFF;
    sbb.kit_a = 0xFF;
    sbb.chip_f = flag::C | flag::S | flag::set;
    sbb.kit_f = flag::S | flag::set;
    ModelDifference daa;
    daa.kind = DifferenceKind::result;
    daa.chip_a = 0x10;
    daa.kit_a = 0x0A;
    daa.chip_f = flag::set;
    daa.kit_f = flag::P | flag::set;
    ModelDifference stuck;
    stuck.kind = DifferenceKind::unassigned;
    stuck.opcode = 0xCB;
    stuck.chip_opcode = 0xC3;
    const struct {
        ModelDifference d;
        const char* text;
    } cases[] = {
        {rst, " Модель комплекта: RST - переход; на КР580ВМ80А в стек записан 0039h"},
        {sbb, " Модель комплекта: на КР580ВМ80А A=FFh C=1, а не A=FFh C=0"},
        {daa, " Модель комплекта: на КР580ВМ80А A=10h P=0, а не A=0Ah P=1"},
        {stuck, " Модель комплекта: код CBh - останов; КР580ВМ80А выполняет его как JMP"},
        {ModelDifference{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(model_difference_text(c.d), c.text);
}

TEST(ComProgram, LoadsAt0100WithTheConsoleAndResetKeepsIt) {
    TempDir dir;
    const std::string path = dir.file("hello.com");
    write_file(path, {0x0E, 0x09, 0x11, 0x09, 0x01, 0xCD, 0x05, 0x00, 0xC9, 'h', 'i', '$'});
    DebuggerSession s({path});
    ASSERT_TRUE(s.started());
    EXPECT_EQ(s.d.model.state.PC, 0x0100);
    EXPECT_EQ(s.d.model.state.SP, 0xFE00);
    EXPECT_TRUE(s.d.model.console.enabled);
    EXPECT_EQ(read_byte(s.memory(), 0x0005), 0xC3);
    EXPECT_EQ(read_byte(s.memory(), 0x0109), 'h');
    EXPECT_EQ(code_line(0), "  0100  MVI  C, 09       ");
    // The switch in Опции turns it off and on again, its mark with it.
    debugger_run_menu_id(s.d, command::console_switch);
    EXPECT_FALSE(s.d.model.console.enabled);
    debugger_run_menu_id(s.d, command::console_switch);
    EXPECT_TRUE(s.d.model.console.enabled);
    s.d.model.console.output = "old";
    ASSERT_TRUE(s.press({key::F7, key::CtrlF2}));
    EXPECT_EQ(s.d.model.state.SP, 0xFE00);
    EXPECT_EQ(s.d.model.state.C, 0x00);
    EXPECT_TRUE(s.d.model.console.output.empty());
    EXPECT_TRUE(s.d.model.console.enabled);
}

}  // namespace

namespace {

bool console_box_up() { return screen_text(3).find(" Консоль программы ") != std::string::npos; }

// text and then last typed once asked() holds (typed before the program asks,
// they would stop the run).
template <class Asked>
void type_when(HeadlessBackend& backend, Asked asked, const std::string& text, KeyCode last) {
    backend.on_key_wait = [&backend, asked, text, last, typed = false](size_t) mutable {
        if (typed || !asked()) return;
        typed = true;
        for (char c : text) backend.push({key_for_char(static_cast<uint8_t>(c))});
        backend.push({last});
    };
}

// greet.com written into dir; its path.
std::string write_greet(const TempDir& dir) {
    const std::string path = dir.file("greet.com");
    write_file(path, kGreet);
    return path;
}

TEST(ConsoleProgram, ReadsANameTypedIntoTheConsoleWithCtrlF9AndF9) {
    TempDir dir;
    const std::string path = write_greet(dir);
    RecordingBackend backend;
    DebuggerSession s({path}, &backend);
    ASSERT_TRUE(s.started());
    s.d.model.trace.trace_delay = 0;
    for (KeyCode run : {key::CtrlF9, key::F9}) {
        SCOPED_TRACE(run == key::F9 ? "F9" : "Ctrl+F9");
        backend.before_key.clear();
        type_when(backend, console_box_up, "Ann", key::Enter);
        ASSERT_TRUE(s.press({run}));
        backend.on_key_wait = nullptr;
        EXPECT_EQ(s.d.model.console.output, "Name? Ann\r\n\r\nHello, Ann!\r\n");
        EXPECT_EQ(s.d.model.state.PC, 0x0000);
        EXPECT_NE(status_row().find("программа завершена (JMP 0)"), std::string::npos) << status_row();
        // While it waited: the console box with the prompt and the name typed so far.
        bool seen = false;
        for (const ScreenShot& shot : backend.before_key)
            seen = seen || shot_text(shot, 4).find("Name? Ann") != std::string::npos;
        EXPECT_TRUE(seen);
        // Alt+F5: the whole output until a key.
        backend.before_key.clear();
        ASSERT_TRUE(s.press({key::AltF5, key_for_char('q')}));
        bool shown = false;
        for (const ScreenShot& shot : backend.before_key)
            shown = shown || (shot_text(shot, 0, 0, 9) == "Name? Ann " && shot_text(shot, 2, 0, 11) == "Hello, Ann! ");
        EXPECT_TRUE(shown);
        ASSERT_TRUE(s.press({key::CtrlF2}));
        EXPECT_TRUE(s.d.model.console.output.empty());
        EXPECT_EQ(s.d.model.state.PC, 0x0100);
    }
}

// A new screen size while the program waits for a line: the windows are laid
// out for it (the console in its own area from 40 rows) and the line typed so
// far stays in the input.
TEST(ConsoleProgram, AResizeDuringTheInputLaysTheScreenOutAndKeepsTheLine) {
    TempDir dir;
    const std::string path = write_greet(dir);
    HeadlessBackend backend;
    DebuggerSession s({path}, &backend);
    int stage = 0;
    std::string status_then, console_then;
    backend.on_key_wait = [&](size_t) {
        if (stage == 0 && console_box_up()) {
            stage = 1;
            backend.push({key_for_char('A'), key_for_char('n')});
        } else if (stage == 1 && backend.pending() == 1) {
            // The size changes as the last key comes, as a terminal's would.
            stage = 2;
            backend.screen_size = {40, 120};
        } else if (stage == 2 && scr_rows() == 40) {
            stage = 3;
            status_then = screen_text(39);
            const Rect& c = s.d.layout.console;
            console_then = screen_text(c.top + 1, c.left + 1, c.right - 1);
            backend.push({key_for_char('n'), key::Enter});
        }
    };
    ASSERT_TRUE(s.press({key::CtrlF9}));
    backend.on_key_wait = nullptr;
    ASSERT_EQ(stage, 3);
    EXPECT_EQ(status_then.find(" Ввод для программы"), 0u) << status_then;
    EXPECT_EQ(console_then.find("Name? An"), 0u) << console_then;
    EXPECT_EQ(s.d.model.console.output, "Name? Ann\r\n\r\nHello, Ann!\r\n");
    EXPECT_EQ(s.d.model.state.PC, 0x0000);
}

TEST(ConsoleProgram, EscAtTheInputLeavesTheRunWaitingAndAltF4TakesOutputBack) {
    TempDir dir;
    const std::string path = write_greet(dir);
    HeadlessBackend backend;
    DebuggerSession s({path}, &backend);
    type_when(backend, console_box_up, "x", key::Esc);
    ASSERT_TRUE(s.press({key::CtrlF9}));
    backend.on_key_wait = nullptr;
    EXPECT_EQ(s.d.model.state.PC, 0x0005);
    EXPECT_EQ(s.d.model.console.output, "Name? ");
    EXPECT_TRUE(s.d.model.console.input.empty());
    EXPECT_NE(status_row().find("ждет ввода"), std::string::npos) << status_row();
    // The run undone: the prompt goes with it.
    ASSERT_TRUE(s.press({key::AltF4}));
    EXPECT_EQ(s.d.model.state.PC, 0x0100);
    EXPECT_TRUE(s.d.model.console.output.empty());
    // The console off: the call stops at 0005h.
    debugger_run_menu_id(s.d, command::console_switch);
    ASSERT_TRUE(s.press({key::CtrlF9}));
    EXPECT_EQ(s.d.model.state.PC, 0x0005);
    EXPECT_NE(status_row().find("вызов CP/M (0005h): консоль выключена (Опции)"), std::string::npos) << status_row();
}

}  // namespace

namespace {

TEST(ConsoleProgram, At120x40TheConsoleHasItsOwnAreaAndTheInputIsTypedThere) {
    TempDir dir;
    const std::string path = write_greet(dir);
    HeadlessBackend backend;
    backend.screen_size = {40, 120};
    DebuggerSession s({path}, &backend);
    ASSERT_TRUE(s.started());
    const Rect area = s.d.layout.console;
    ASSERT_FALSE(area.empty());
    EXPECT_NE(screen_text(area.top, area.left, area.right).find(" Консоль программы "), std::string::npos);
    // The name typed in the area itself, which shows the prompt and then the greeting.
    const auto asked = [area] { return screen_text(area.top + 1, area.left + 1, area.right - 1).find("Name? ") == 0; };
    type_when(backend, asked, "Bo", key::Enter);
    ASSERT_TRUE(s.press({key::CtrlF9}));
    backend.on_key_wait = nullptr;
    EXPECT_EQ(s.d.model.console.output, "Name? Bo\r\n\r\nHello, Bo!\r\n");
    EXPECT_EQ(screen_text(area.top + 1, area.left + 1, area.left + 8), "Name? Bo");
    EXPECT_EQ(screen_text(area.top + 3, area.left + 1, area.left + 10), "Hello, Bo!");
    // Reset clears it.
    ASSERT_TRUE(s.press({key::CtrlF2}));
    EXPECT_EQ(screen_text(area.top + 1, area.left + 1, area.left + 8), "        ");
}

}  // namespace
