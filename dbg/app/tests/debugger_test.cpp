// The whole debugger on the headless backend: start-up screen, the key loop,
// the menu, the editors' effects on the code window, and the ways to end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dbg/app/command_ids.h"
#include "dbg/testing/debugger_session.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "tui/screen.h"

namespace {

constexpr Cell kBackground = make_cell(0xB0, 0x71);
constexpr Cell kBlank = make_cell(' ', 0x07);

// debugger_main with scripted keys; gives the exit status and standard output.
struct MainRun {
    int status = -1;
    std::string output;
    size_t keys_left = 0;
};

// earlier_screen_back: the backend acts as a terminal with an alternate screen.
MainRun run_main(std::vector<std::string> args, std::initializer_list<KeyCode> keys, bool earlier_screen_back = false) {
    HeadlessScreen screen;
    screen.keys().push(keys);
    screen.keys().restores_earlier = earlier_screen_back;
    args.insert(args.begin(), "mrdb");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    MainRun r;
    testing::internal::CaptureStdout();
    r.status = debugger_main(static_cast<int>(args.size()), argv.data());
    r.output = testing::internal::GetCapturedStdout();
    r.keys_left = screen.keys().pending();
    return r;
}

// The screen's text at (row, col) over as many cells as text has characters.
std::string text_at(int row, int col, const std::string& text) {
    int glyphs = 0;
    for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80;
    return screen_text(row, col, col + glyphs - 1);
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool screen_is_blank() {
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c)
            if (scr_peek(r, c) != kBlank) return false;
    return true;
}

std::vector<Cell> whole_screen() {
    std::vector<Cell> cells;
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c) cells.push_back(scr_peek(r, c));
    return cells;
}

const char* const kStatusText = " Alt+M - память, Alt+F - флаги и порты, Alt+R - регистры,  F10 - menu.";

void expect_status_line() {
    EXPECT_EQ(screen_text(24, 0, 69), kStatusText);
    for (int c = 0; c < kScreenCols; ++c) {
        const bool red = (c >= 1 && c <= 5) || (c >= 17 && c <= 21) || (c >= 40 && c <= 44) || (c >= 59 && c <= 61);
        EXPECT_EQ(screen_attr(24, c), red ? 0x74 : 0x70) << "column " << c;
    }
}

}  // namespace

TEST(DebuggerStartUp, ScreenAtKeyPlaces) {
    DebuggerSession s;
    ASSERT_TRUE(s.started());
    struct Place {
        int row, col;
        const char* text;
        uint8_t attr;
    };
    // clang-format off
    const Place places[] = {
        {0,  2, " Файл ",         0x70}, {0, 10, " Просмотр ", 0x70}, {0, 21, " Отладка ", 0x70},
        {0, 31, " Опции ",        0x70}, {0, 70, " Помощь ",   0x70}, {0,  0, " ",         0x70},
        {2,  5, "┌",              0x30}, {2, 11, " Код программы ", 0x30}, {2, 31, "╖", 0x30},
        {3,  5, "►",              0x30}, {3, 31, "◄", 0x30},
        {13, 5, "╘",              0x30}, {13, 11, "╡Такты : 0000000000╞", 0x30},
        {2, 35, "┌",              0x30}, {13, 53, "╝", 0x30},
        {2, 58, "┌",              0x30}, {2, 63, " Память ", 0x30}, {22, 75, "╝", 0x30},
        {16, 5, "┌",              0x30}, {22, 53, "╝", 0x30},
        {3,  6, "  0000  NOP              ", 0x1B},
        {4,  6, "  0001  NOP              ", 0x30},
    };
    // clang-format on
    for (const Place& p : places) {
        EXPECT_EQ(text_at(p.row, p.col, p.text), p.text) << p.row << "," << p.col;
        EXPECT_EQ(screen_attr(p.row, p.col), p.attr) << p.row << "," << p.col;
    }
    // The background shows wherever no window lies.
    const int background[][2] = {{1, 0},   {1, 79},  {5, 34},  {10, 56}, {14, 5},
                                 {15, 40}, {20, 79}, {14, 34}, {23, 0},  {23, 79}};
    for (const auto& rc : background) EXPECT_EQ(scr_peek(rc[0], rc[1]), kBackground) << rc[0] << "," << rc[1];
    expect_status_line();
    EXPECT_GT(scr_hide_count(), 0);
    // The banner: two empty lines, the title and version lines, one empty line.
    const std::string& banner = s.startup_output();
    EXPECT_EQ(banner.substr(0, 2), "\n\n");
    EXPECT_NE(banner.find("К580ВМ80"), std::string::npos);
    EXPECT_NE(banner.find("1.00b"), std::string::npos);
    EXPECT_EQ(count_of(banner, "\n"), 5u);
    EXPECT_EQ(banner.substr(banner.size() - 2), "\n\n");
}

TEST(DebuggerExit, ThreeWaysEndTheSameWay) {
    struct Way {
        const char* name;
        std::initializer_list<KeyCode> keys;
    };
    // The menu: F10 on " Файл ", Enter opens it, Down skips the separator to
    // " Выход в OS ", Enter chooses it.
    const Way ways[] = {
        {"Alt+X", {key::AltX, key_for_char('a')}},
        {"Alt+Q", {key::AltQ, key_for_char('a')}},
        {"menu", {key::F10, key::Enter, key::Down, key::Enter, key_for_char('a')}},
    };
    // The banner at start and at the end; a terminal that shows its earlier
    // screen again shows the first one there, so it gets no second.
    for (const Way& w : ways)
        for (const bool earlier_screen_back : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (earlier_screen_back ? ", alternate screen" : ""));
            MainRun r = run_main({}, w.keys, earlier_screen_back);
            EXPECT_EQ(r.status, kExitOk);
            EXPECT_EQ(r.keys_left, 1u);  // the key after the exit is never read
            EXPECT_EQ(count_of(r.output, "1.00b"), earlier_screen_back ? 1u : 2u);
            EXPECT_EQ(r.output.find("Не могу"), std::string::npos);
            EXPECT_TRUE(screen_is_blank());
            EXPECT_FALSE(scr_is_open());
            EXPECT_EQ(scr_hide_count(), 0);
        }
}

TEST(DebuggerExit, MissingDebugFileEndsWithMessageAndStatus1) {
    ScratchDir dir;
    mkdir(dir.file("folder.dbg").c_str(), 0755);
    for (const std::string& name : {dir.file("nothing.dbg"), dir.file("folder.dbg"), std::string("/dev/null")}) {
        SCOPED_TRACE(name);
        MainRun r = run_main({name}, {key::AltX});
        EXPECT_EQ(r.status, kExitCannotOpen);
        EXPECT_EQ(r.keys_left, 1u);
        // Standard output: banner, the message (also shown on screen), banner.
        const std::string message = "\n\n\nНе могу открыть файл: " + name + "\n";
        const size_t at = r.output.find(message);
        ASSERT_NE(at, std::string::npos) << r.output;
        EXPECT_EQ(count_of(r.output.substr(0, at), "1.00b"), 1u);
        EXPECT_EQ(count_of(r.output.substr(at), "1.00b"), 1u);
        // No window remains; the message is the only text on the screen.
        bool found = false;
        for (int row = 0; row < kScreenRows; ++row) {
            const std::string line = screen_text(row);
            if (line.find("Не могу открыть файл: ") == 0) found = true;
            EXPECT_EQ(line.find("░"), std::string::npos);
            EXPECT_EQ(line.find("Такты"), std::string::npos);
        }
        EXPECT_TRUE(found);
        EXPECT_FALSE(scr_is_open());
    }
}

TEST(DebuggerStartUp, CommandLineLoadsOnlyOneDebugFile) {
    ScratchDir dir;
    const std::vector<uint8_t> program = debug_file_bytes({0x3E, 0x05, 0x76});
    for (const char* name : {"prog.dbg", "PROG.DBG", "prog.bin"}) write_file(dir.file(name), program);
    struct Case {
        std::vector<std::string> args;
        bool loads;
        CpuModel cpu = CpuModel::kit;
    };
    const Case cases[] = {
        {{dir.file("prog.dbg")}, true},
        {{dir.file("PROG.DBG")}, true},
        {{dir.file("prog.bin")}, false},
        {{dir.file("prog.dbg"), dir.file("prog.dbg")}, false},
        {{}, false},
        {{"--exact", dir.file("prog.dbg")}, true, CpuModel::exact},
        {{dir.file("prog.dbg"), "--exact"}, true, CpuModel::exact},
        {{"--exact"}, false, CpuModel::exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("none") : c.args.back());
        DebuggerSession s(c.args);
        ASSERT_TRUE(s.started());
        EXPECT_EQ(read_byte(s.memory(), 0), c.loads ? 0x3E : 0x00);
        EXPECT_EQ(read_byte(s.memory(), 2), c.loads ? 0x76 : 0x00);
        EXPECT_EQ(code_line(0), c.loads ? "  0000  MVI  A, 05       " : "  0000  NOP              ");
        EXPECT_EQ(s.startup_output().find("Не могу"), std::string::npos);
        EXPECT_EQ(s.d.model.cpu, c.cpu);
        EXPECT_EQ(screen_text(22, 8, 20), c.cpu == CpuModel::exact ? "Модель: КР580" : "Модель: компл");
    }
}

// The Опции items switch the processor every step follows: a CALL pushes
// the address after it in the real model, its own address in the kit's.
TEST(DebuggerKeys, ModelItemsChangeWhatACallPushes) {
    struct Case {
        uint16_t item;
        CpuModel cpu;
        uint8_t pushed_low;
        const char* label;
    };
    const Case cases[] = {
        {command::cpu_exact, CpuModel::exact, 0x03, "╡Модель: КР580ВМ80А╞══"},
        {command::cpu_kit, CpuModel::kit, 0x00, "╡Модель: комплект╞════"},
    };
    DebuggerSession s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        s.place(0x0100, {0xCD, 0x00, 0x02});  // CALL 0200
        s.d.model.state.SP = 0xF000;
        debugger_run_menu_id(s.d, c.item);
        EXPECT_EQ(s.d.model.cpu, c.cpu);
        EXPECT_EQ(screen_text(22, 7, 28), c.label);
        ASSERT_TRUE(s.press({key::F7}));
        EXPECT_EQ(s.d.model.state.PC, 0x0200);
        EXPECT_EQ(s.d.model.state.SP, 0xEFFE);
        EXPECT_EQ(read_byte(s.memory(), 0xEFFE), c.pushed_low);
        EXPECT_EQ(read_byte(s.memory(), 0xEFFF), 0x01);
    }
}

TEST(DebuggerKeys, UnknownKeyChangesNothingButTheStatusLine) {
    DebuggerSession s;
    s.place(0x0100, {0x00, 0x00});
    scr_fill(make_cell('x', 0x17), 24, 0, 24, 79);
    const MachineState before = s.d.model.state;
    ASSERT_TRUE(s.press({key_for_char('a'), key::F2}));
    EXPECT_EQ(s.d.model.state.PC, before.PC);
    EXPECT_EQ(s.d.model.state.cycle_count, before.cycle_count);
    expect_status_line();
}

TEST(DebuggerKeys, MenuThenEscLeavesEverythingAsItWas) {
    DebuggerSession s;
    s.place(0x0100, {0x3E, 0x05, 0x76});
    const std::vector<Cell> before = whole_screen();
    const MachineState registers = s.d.model.state;
    ASSERT_TRUE(s.press({key::F10, key::Esc}));
    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(s.d.model.state.PC, registers.PC);
    EXPECT_EQ(s.d.model.state.A, registers.A);
    // With the drop-down open as well.
    ASSERT_TRUE(s.press({key::F10, key::Right, key::Enter, key::Esc}));
    EXPECT_EQ(whole_screen(), before);
}

TEST(DebuggerKeys, StatusLineIsBlankWhileTheMenuRuns) {
    HeadlessBackend backend;
    backend.record_before_key = true;
    scr_close();
    scr_set_backend(&backend);
    backend.push({key::F10, key::Esc, key::AltX});
    char name[] = "mrdb";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStdout();
    EXPECT_EQ(debugger_main(1, argv), kExitOk);
    testing::internal::GetCapturedStdout();
    scr_set_backend(nullptr);
    // Row 24 as each key was asked for.
    std::vector<std::string> rows;
    std::vector<uint8_t> attrs;
    for (const ScreenShot& shot : backend.before_key) {
        rows.push_back(shot_text(shot, 24));
        attrs.push_back(shot_attr(shot, 24, 1));
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 6), " Alt+M");
    EXPECT_EQ(attrs[0], 0x74);
    EXPECT_EQ(rows[1], std::string(80, ' '));  // the menu waits for Esc
    EXPECT_EQ(attrs[1], 0x70);
    EXPECT_EQ(rows[2].substr(0, 6), " Alt+M");  // drawn again before Alt+X
}

TEST(DebuggerKeys, MenuItemsReachTheirCommands) {
    DebuggerSession s;
    s.place(0x0100, {0x00, 0x00, 0x00});
    // " Отладка " is the third title; its first item is the single step.
    ASSERT_TRUE(s.press({key::F10, key::Right, key::Right, key::Enter, key::Enter}));
    EXPECT_EQ(s.d.model.state.PC, 0x0101);
    EXPECT_EQ(s.d.model.state.cycle_count, 4u);
    // The counter reset is its last item (Up wraps to it).
    ASSERT_TRUE(s.press({key::F10, key::Enter, key::Up, key::Enter}));
    EXPECT_EQ(s.d.model.state.cycle_count, 0u);
    EXPECT_EQ(cycle_counter_text(), "0000000000");
    expect_status_line();
}

TEST(DebuggerKeys, RadixItemsRedrawTheRegisterWindow) {
    DebuggerSession s;
    s.d.model.state.A = 0x5A;
    debugger_run_menu_id(s.d, command::registers_hex);
    const std::string hex = screen_text(17, 6, 16);
    debugger_run_menu_id(s.d, command::registers_bin);  // BIN for the registers
    EXPECT_EQ(s.d.registers->radix, 2);
    EXPECT_NE(screen_text(17, 6, 16), hex);
    EXPECT_NE(screen_text(17, 6, 16).find("01011010"), std::string::npos) << screen_text(17);
    debugger_run_menu_id(s.d, command::registers_hex);  // HEX again
    EXPECT_EQ(s.d.registers->radix, 16);
    EXPECT_EQ(screen_text(17, 6, 16), hex);
    EXPECT_NE(hex.find("5Ah"), std::string::npos);
    // The same by the menu: " Просмотр ", Enter, five Downs (over the
    // separator) to " BIN - формат  значений регистров ".
    ASSERT_TRUE(
        s.press({key::F10, key::Right, key::Enter, key::Down, key::Down, key::Down, key::Down, key::Down, key::Enter}));
    EXPECT_EQ(s.d.registers->radix, 2);
    debugger_run_menu_id(s.d, command::ports_bin);
    EXPECT_EQ(s.d.ports->radix, 2);
    debugger_run_menu_id(s.d, command::ports_hex);
    EXPECT_EQ(s.d.ports->radix, 16);
}

TEST(DebuggerKeys, RegisterEditorChangingPcListsFromNewPcButKeepsTopLine) {
    DebuggerSession s;
    // 0100: MVI A,05 / NOP ... ; 0200: HLT
    s.place(0x0100, {0x3E, 0x05, 0x00, 0x00, 0x00});
    s.poke(0x0200, {0x76});
    ASSERT_TRUE(s.press({key::Down}));
    EXPECT_EQ(s.d.model.code.top_line, 0x0102);
    // Alt+R starts on A; Left goes to PC; Enter opens the value box.
    s.keys().push({key::AltR, key::Left, key::Enter});
    s.keys().type("0200");
    ASSERT_TRUE(s.press({key::Enter, key::Esc}));
    EXPECT_EQ(s.d.model.state.PC, 0x0200);
    EXPECT_EQ(s.d.model.code.top_line, 0x0102);
    EXPECT_EQ(code_line(0), "  0200  HLT              ");
    EXPECT_EQ(code_line_attr(0), 0x1B);
    expect_status_line();
    // Down goes on from the old top line.
    ASSERT_TRUE(s.press({key::Down}));
    EXPECT_EQ(s.d.model.code.top_line, 0x0103);
    EXPECT_EQ(code_line(0), "  0103  NOP              ");
    // An editor run that leaves PC draws from top_line.
    ASSERT_TRUE(s.press({key::AltR, key::Esc}));
    EXPECT_EQ(code_line(0), "  0103  NOP              ");
}

TEST(DebuggerKeys, MemoryEditorRedrawsTheCodeWindowFromTopLine) {
    DebuggerSession s;
    s.place(0x0000, {0x00, 0x00});
    // Typing hex digits into the dump changes the byte under the cursor (0000).
    s.keys().push(key::AltM);
    s.keys().type("76");
    ASSERT_TRUE(s.press({key::Esc}));
    EXPECT_EQ(read_byte(s.memory(), 0), 0x76);
    EXPECT_EQ(code_line(0), "  0000  HLT              ");
}

TEST(DebuggerKeys, DialogsOpenAndPutBackWhatTheyCovered) {
    struct Case {
        const char* name;
        std::initializer_list<KeyCode> keys;
    };
    // Help on the debugger (F1, or its error box when no help file lies
    // beside the test program), trace options, about box, help on the
    // assembler: each ends with Esc.
    const Case cases[] = {
        {"F1", {key::F1, key::Esc, key::Esc}},
        {"Alt+O", {key::AltO, key::Esc}},
        {"menu: about", {key::F10, key::Left, key::Enter, key::Up, key::Enter, key::Esc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebuggerSession s;
        const std::vector<Cell> before = whole_screen();
        const uint16_t delay = s.d.model.trace.trace_delay;
        ASSERT_TRUE(s.press(c.keys));
        EXPECT_EQ(whole_screen(), before);
        EXPECT_EQ(s.d.model.trace.trace_delay, delay);
        EXPECT_EQ(s.d.model.breakpoints().count, 0);
        EXPECT_EQ(s.d.model.state.PC, 0);
    }
}

TEST(DebuggerKeys, TraceOptionsDialogFromKeyAndMenu) {
    DebuggerSession s;
    // Space on the first switch (show ports), Enter confirms.
    ASSERT_TRUE(s.press({key::AltO, key::Space, key::Enter}));
    EXPECT_EQ(s.d.model.trace.show_ports, 0);
    // " Опции трассировки " is two Ups from the first item of " Отладка ".
    ASSERT_TRUE(
        s.press({key::F10, key::Right, key::Right, key::Enter, key::Up, key::Up, key::Enter, key::Space, key::Enter}));
    EXPECT_EQ(s.d.model.trace.show_ports, 1);
    EXPECT_EQ(s.d.model.breakpoints().count, 0);
    expect_status_line();
}

TEST(DebuggerKeys, StartPointPromptAndTheStopAndAllowCommands) {
    DebuggerSession s;
    s.place(0x0100, {0x3E, 0x05, 0x00, 0x00});
    s.keys().push({key::F10, key::Right, key::Right, key::Right, key::Enter, key::Enter});
    s.keys().type("102");
    ASSERT_TRUE(s.press({key::Enter}));
    EXPECT_EQ(s.d.model.code.start_point, 0x0102);
    EXPECT_EQ(s.d.model.code.top_line, 0x0102);
    EXPECT_EQ(code_line(0), "  0102  NOP              ");
    // Esc at the prompt brings back the value accepted before.
    ASSERT_TRUE(s.press({key::Down, key::Down}));
    EXPECT_EQ(s.d.model.code.top_line, 0x0104);
    s.keys().push(key::Esc);
    debugger_run_menu_id(s.d, command::start_point);
    EXPECT_EQ(s.d.model.code.top_line, 0x0102);
    debugger_run_menu_id(s.d, command::allow_above_start);
    EXPECT_EQ(s.d.model.code.stop_at_start, 0);
    debugger_run_menu_id(s.d, command::stop_at_start);
    EXPECT_EQ(s.d.model.code.stop_at_start, 1);
}

TEST(DebuggerKeys, SaveAndRestoreTheState) {
    ScratchDir dir;
    char* here = getcwd(nullptr, 0);
    const std::string old_dir = here ? here : ".";
    free(here);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    {
        DebuggerSession s;
        s.place(0x0100, {0x00, 0x00, 0x00});
        s.d.model.state.A = 0x42;
        s.d.model.state.port_81 = 0x55;
        s.d.model.state.F = 0x03;  // C set
        debugger_run_menu_id(s.d, command::cpu_exact);
        debugger_run_menu_id(s.d, command::save_state);
        s.d.model.state.A = 0x00;
        s.d.model.state.port_81 = 0x00;
        s.d.model.state.F = 0x02;
        debugger_run_menu_id(s.d, command::cpu_kit);
        // Drawn as after a step: the values before the restore are the reference.
        register_window_draw(*s.d.registers, Snapshot::take);
        ports_window_draw(*s.d.ports, Snapshot::take);
        s.d.model.state.PC = 0x0102;
        s.d.model.code.top_line = 0x0101;
        debugger_run_menu_id(s.d, command::restore_state);
        EXPECT_EQ(s.d.model.state.A, 0x42);
        EXPECT_EQ(s.d.model.cpu, CpuModel::exact);
        EXPECT_EQ(screen_text(22, 8, 25), "Модель: КР580ВМ80А");
        EXPECT_EQ(s.d.model.state.PC, 0x0100);
        EXPECT_EQ(s.d.model.code.top_line, 0x0100);
        EXPECT_EQ(code_line(0), "  0100  NOP              ");
        EXPECT_EQ(code_line_attr(0), 0x1B);
        // What the restore changed is bright, what it left is not.
        struct {
            int row, col;
            uint8_t attr;
        } const cells[] = {
            {17, 6, 0x3F},   // A
            {17, 30, 0x30},  // B
            {17, 18, 0x3F},  // F
            {5, 38, 0x3F},   // port 81h
            {4, 38, 0x30},   // port 80h
            {11, 37, 0x3F},  // C
            {9, 37, 0x30},   // Z
        };
        for (const auto& c : cells) EXPECT_EQ(screen_attr(c.row, c.col), c.attr) << c.row << ", " << c.col;
    }
    EXPECT_EQ(chdir(old_dir.c_str()), 0);
}
