// mrdb end to end in a real terminal: the assembled demo program in an
// 80 × 25 tmux pane, each test one path a user walks, read back with
// capture-pane, and the terminal checked to be given back at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "dbg/testing/debugger_session.h"
#include "test_support/tmux_session.h"

namespace {

const std::string kBin = KIT_BIN_DIR;
const char* const kStatusLine = " Alt+M - память, Alt+F - флаги и порты, Alt+R - регистры,  F10 - menu.";

class MrdbTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_FALSE(dir_.path().empty());
        std::string cmd = "cp " + TmuxSession::quote(std::string(KIT_SOURCE_DIR) + "/examples/demo.asm") + " " +
                          TmuxSession::quote(dir_.path()) + " && cd " + TmuxSession::quote(dir_.path()) + " && " +
                          TmuxSession::quote(kBin + "/mras") + " demo.asm >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // mrdb on demo.dbg, once its first screen is up.
    std::unique_ptr<TmuxSession> start(const std::string& term = "tmux-256color",
                                       const std::string& args = "demo.dbg") {
        auto s = std::make_unique<TmuxSession>(
            TmuxSession::Options{TmuxSession::quote(kBin + "/mrdb") + " " + args, dir_.path(), term});
        EXPECT_TRUE(s->wait_for("Такты : 0000000000")) << s->capture();
        EXPECT_TRUE(s->wait_for(kStatusLine)) << s->capture();
        EXPECT_TRUE(s->terminal_taken());
        return s;
    }

    // The program has ended with status 0, the screen is the shell's again
    // with the banner written before it was taken (tmux's alternate screen
    // shows it again, so none is written after), and the terminal's modes are back.
    static void expect_clean_exit(const TmuxSession& s) {
        EXPECT_EQ(s.exit_status(), 0) << s.capture();
        EXPECT_TRUE(s.terminal_given_back()) << s.capture();
        std::string after = s.capture();
        size_t banners = 0;
        for (size_t at = after.find("Версия 1.00b"); at != std::string::npos; at = after.find("Версия 1.00b", at + 1))
            ++banners;
        EXPECT_EQ(banners, 1u) << after;
        EXPECT_EQ(after.find("Такты"), std::string::npos) << after;
    }

    ScratchDir dir_;
};

TEST_F(MrdbTerminal, StepTraceOptionsAndTraceToABreakpoint) {
    auto s = start();
    std::string first = s->capture();
    for (const char* text :
         {"   Файл    Просмотр   Отладка   Опции                                  Помощь",
          "░░░░░┌───── Код программы ─────╖░░░┌─────────────────╖░░░░┌──── Память ────╖░░░░",
          "░░░░░►  0000  LXI  SP, F000    ◄░░░│     ПОРТЫ:      ║░░░░│ Текущий:0000   ║░░░░", "│0000:31─00─F0─3E║",
          "│A:    00h  │F:    02h  │B:    00h  │C:    00h  ║", "│      SP:     0000h    │     PC:    0000h      ║"})
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;

    s->keys("F7");
    ASSERT_TRUE(s->wait_for("PC:    0003h")) << s->capture();
    EXPECT_TRUE(s->wait_for("SP:     F000h"));
    EXPECT_TRUE(s->wait_for("Такты : 0000000010"));

    // Trace options: the delay bar down to 0, confirmed with Enter.
    s->keys("M-o");
    ASSERT_TRUE(s->wait_for("Параметры анимации.")) << s->capture();
    EXPECT_TRUE(s->wait_for(" Используйте : Up, Dn, Left, Right, Tab, Sift+Tab, Space, Enter, <+>, <->."));
    s->keys("Tab");
    for (int i = 0; i < 18; ++i) s->keys("Down");
    ASSERT_TRUE(s->wait_for("│ ■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■ │")) << s->capture();
    s->keys("Enter");
    ASSERT_TRUE(s->wait_gone("Параметры анимации.")) << s->capture();
    EXPECT_TRUE(s->wait_for(kStatusLine));

    // A breakpoint on "tick" (0008h): four lines down, then Enter; the line turns red.
    s->keys("Down Down Down Down");
    ASSERT_TRUE(s->wait_for("►  0008  OUT  80")) << s->capture();
    s->keys("Enter");
    bool red = false;
    for (int i = 0; i < 100 && !red; ++i) red = s->styles().at(3).at(10).bg == 1;
    EXPECT_TRUE(red) << s->capture_attributes();

    // The trace runs OUT 83h and XRA A and stops on the breakpoint.
    s->keys("F9");
    ASSERT_TRUE(s->wait_for("PC:    0008h")) << s->capture();
    EXPECT_TRUE(s->wait_for("Такты : 0000000031")) << s->capture();
    EXPECT_TRUE(s->wait_for("83h:   80h"));
    EXPECT_TRUE(s->wait_for("Останов: точка прерывания 0008h")) << s->capture();
    // Alt+C clears the counter.
    s->keys("M-c");
    EXPECT_TRUE(s->wait_for("Такты : 0000000000")) << s->capture();

    s->keys("M-x");
    expect_clean_exit(*s);
}

TEST_F(MrdbTerminal, EditorsMenuAndReloadThroughThePicker) {
    auto s = start();
    // Registers: A = 5Ah; then Shift+Tab to PC = 0003h, which the code window follows.
    s->keys("M-r");
    ASSERT_TRUE(s->wait_for(" Перемещение : Up, Dn, Left, Right, Tab, Sift+Tab;    Изменение: Enter.")) << s->capture();
    s->keys("Enter");
    ASSERT_TRUE(s->wait_for("Значение регистра:")) << s->capture();
    s->type("5A");
    s->keys("Enter");
    ASSERT_TRUE(s->wait_for("A:    5Ah")) << s->capture();
    s->keys("BTab Enter");
    ASSERT_TRUE(s->wait_for("Значение регистра:")) << s->capture();
    s->type("0003");
    s->keys("Enter Escape");
    ASSERT_TRUE(s->wait_for("PC:    0003h")) << s->capture();
    EXPECT_TRUE(s->wait_for("►  0003  MVI  A, 80")) << s->capture();
    EXPECT_TRUE(s->wait_for(kStatusLine));

    // Memory: HLT typed over the first byte of MVI.
    s->keys("M-m");
    ASSERT_TRUE(s->wait_for(" Перемещение: PgUp,PgDn,Home,End,Up,Dn,Left,Right;    Адрес: Tab.")) << s->capture();
    s->keys("Right Right Right");
    s->type("76");
    s->keys("Escape");
    ASSERT_TRUE(s->wait_for("│0000:31─00─F0─76║")) << s->capture();
    EXPECT_TRUE(s->wait_for("│  0003  HLT")) << s->capture();

    // Ports and flags: port 80h = 3Ch, then Enter on Z sets it, which F shows.
    s->keys("M-f");
    ASSERT_TRUE(s->wait_for(" Перемещение: Up, Dn, Left, Right, Tab, Shift+Tab;    Изменение: Enter.")) << s->capture();
    s->keys("Enter");
    s->type("3C");
    s->keys("Enter");
    ASSERT_TRUE(s->wait_for("80h:   3Ch")) << s->capture();
    s->keys("Down Down Down Down Enter Escape");
    ASSERT_TRUE(s->wait_for("нуля       Z: 1")) << s->capture();
    EXPECT_TRUE(s->wait_for("F:    42h")) << s->capture();

    // The menu: Просмотр, " BIN - формат  значений регистров" shows the registers in base 2.
    s->keys("F10 Right Down");
    ASSERT_TRUE(s->wait_for("Изменение памяти············Alt+M")) << s->capture();
    s->keys("Down Down Down Down Down Enter");
    ASSERT_TRUE(s->wait_for("01011010")) << s->capture();
    EXPECT_TRUE(s->wait_gone("Изменение памяти············Alt+M"));

    // Alt+L: the picker lists demo.dbg; demo.sym beside it puts the image back at its ORG, 0000h, and PC there.
    s->keys("M-l");
    ASSERT_TRUE(s->wait_for("demo      dbg")) << s->capture();
    EXPECT_TRUE(s->wait_for(" Перемещение : Up, Dn, Left, Right;  Смена диска : Tab;  Выбор файла : Enter."));
    s->keys("Down Enter");
    ASSERT_TRUE(s->wait_gone("Drive:")) << s->capture();
    EXPECT_TRUE(s->wait_for("│0000:31─00─F0─3E║")) << s->capture();
    EXPECT_TRUE(s->wait_for("►  0000  LXI  SP, F000")) << s->capture();
    EXPECT_TRUE(s->wait_for(kStatusLine));

    // Файл, " Выход в OS ···········Alt+X ".
    s->keys("F10 Left Down");
    ASSERT_TRUE(s->wait_for("Выход в OS ···········Alt+X")) << s->capture();
    s->keys("Down Enter");
    expect_clean_exit(*s);
}

TEST_F(MrdbTerminal, HelpTextsAboutBoxAndDialogs) {
    auto s = start();
    s->keys("F1");
    ASSERT_TRUE(s->wait_for("ОТЛАДЧИК-СИМУЛЯТОР mrdb ДЛЯ МИКРОПРОЦЕССОРА КР580ВМ80А")) << s->capture();
    EXPECT_TRUE(s->wait_for("Перемещение : Up, Dn, PgUp, PgDn;  Выход : ESC."));
    s->keys("PPage");  // already at the top: nothing moves
    s->keys("NPage");
    ASSERT_TRUE(s->wait_gone("ОТЛАДЧИК-СИМУЛЯТОР mrdb")) << s->capture();
    s->keys("Escape");
    ASSERT_TRUE(s->wait_for("Код программы")) << s->capture();
    EXPECT_TRUE(s->wait_for(kStatusLine));

    // Помощь, " Как пользоваться компилятором ".
    s->keys("F10 Left Down Down Enter");
    ASSERT_TRUE(s->wait_for("АССЕМБЛЕР mras ДЛЯ МИКРОПРОЦЕССОРА КР580ВМ80А")) << s->capture();
    s->keys("Escape");
    ASSERT_TRUE(s->wait_gone("АССЕМБЛЕР mras")) << s->capture();

    // Помощь again opens on the item used last; the next one is the about box.
    s->keys("F10 Down Down Enter");
    ASSERT_TRUE(s->wait_for("Версия 1.00b")) << s->capture();
    EXPECT_TRUE(s->wait_for("Для продолжения нажмите ESC."));
    s->keys("x");  // only Esc closes it
    EXPECT_FALSE(s->wait_gone("Для продолжения нажмите ESC.", 300));
    s->keys("Escape");
    ASSERT_TRUE(s->wait_gone("Версия 1.00b")) << s->capture();

    // The trace options dialog: a switch flipped, then Esc keeps the old value.
    s->keys("M-o");
    ASSERT_TRUE(s->wait_for("[√]   Отображать значения портов")) << s->capture();
    s->keys("Space");
    ASSERT_TRUE(s->wait_for("[ ]   Отображать значения портов")) << s->capture();
    s->keys("Escape");
    ASSERT_TRUE(s->wait_gone("Параметры анимации.")) << s->capture();
    s->keys("M-o");
    ASSERT_TRUE(s->wait_for("[√]   Отображать значения портов")) << s->capture();
    s->keys("Escape");
    ASSERT_TRUE(s->wait_gone("Параметры анимации."));

    // Опции, " Исходная точка трансляции программы... ": the code window from 0008h.
    s->keys("F10 Left Down Enter");
    ASSERT_TRUE(s->wait_for("Введите адрес начальной трансляции:")) << s->capture();
    s->type("0008");
    s->keys("Enter");
    ASSERT_TRUE(s->wait_for("►  0008  OUT  80")) << s->capture();
    EXPECT_TRUE(s->wait_gone("Введите адрес начальной трансляции:"));

    s->keys("M-q");
    expect_clean_exit(*s);
}

TEST_F(MrdbTerminal, SaveAndRestoreWithinAndAcrossRuns) {
    auto s = start();
    s->keys("M-r Enter");
    ASSERT_TRUE(s->wait_for("Значение регистра:")) << s->capture();
    s->type("5A");
    s->keys("Enter Escape");
    ASSERT_TRUE(s->wait_for(kStatusLine)) << s->capture();
    s->keys("F7");
    ASSERT_TRUE(s->wait_for("PC:    0003h")) << s->capture();
    EXPECT_TRUE(s->wait_for("A:    5Ah"));

    // Опции, " Сохранить состояние реурсов и установок ".
    s->keys("F10 Right Right Right Down");
    ASSERT_TRUE(s->wait_for("Сохранить состояние реурсов и установок")) << s->capture();
    s->keys("Down Down Down Enter");
    ASSERT_TRUE(s->wait_gone("Сохранить состояние")) << s->capture();
    // The menu closes before the command runs: the file may take a moment.
    std::string cfg = dir_.file("mrdb.cfg");
    std::string bytes;
    for (int tries = 0; tries < 200 && bytes.size() != 28u; ++tries) {
        if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(cfg, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes[27], '\0');                                         // the kit's model
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x5A);              // A
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x03\x00\x00\xF0", 4));  // PC, SP

    s->keys("F7");
    ASSERT_TRUE(s->wait_for("A:    80h")) << s->capture();
    // The menu opens on Сохранить, used last; the next item restores.
    s->keys("F10 Down Down Enter");
    ASSERT_TRUE(s->wait_for("A:    5Ah")) << s->capture();
    EXPECT_TRUE(s->wait_for("PC:    0003h"));
    EXPECT_TRUE(s->wait_for("Такты : 0000000010"));
    s->keys("M-x");
    expect_clean_exit(*s);

    // A new run restores the same state before anything else.
    auto again = start();
    again->keys("F10 Right Right Right Down Down Down Down Down Enter");
    ASSERT_TRUE(again->wait_for("A:    5Ah")) << again->capture();
    EXPECT_TRUE(again->wait_for("PC:    0003h"));
    EXPECT_TRUE(again->wait_for("SP:     F000h"));
    again->keys("M-x");
    expect_clean_exit(*again);
}

// The model in use stands on the register window's frame; the Опции items
// switch it and mark the active one.
TEST_F(MrdbTerminal, ExactModelShownAndSwitchedFromTheMenu) {
    auto s = start("tmux-256color", "--exact demo.dbg");
    EXPECT_TRUE(s->wait_for("╘═╡Модель: КР580ВМ80А╞══╧═")) << s->capture();
    s->keys("F10 Right Right Right Down");
    ASSERT_TRUE(s->wait_for("√ Точная модель КР580ВМ80А")) << s->capture();
    EXPECT_TRUE(s->wait_for("│  Модель КР580 комплекта")) << s->capture();
    s->keys("Down Down Down Down Down Down Enter");  // past the labels switch
    ASSERT_TRUE(s->wait_for("╘═╡Модель: комплект╞════╧═")) << s->capture();
    s->keys("F10 Down");
    ASSERT_TRUE(s->wait_for("√ Модель КР580 комплекта")) << s->capture();
    s->keys("Escape Escape M-x");
    expect_clean_exit(*s);
}

// Alt+V cycles the code window's views in every terminal type the keys were
// checked in; the demo's own lines come from demo.asm beside demo.dbg.
TEST_F(MrdbTerminal, AltVCyclesTheCodeViews) {
    for (const char* term : {"xterm-256color", "screen-256color", "tmux-256color"}) {
        SCOPED_TRACE(term);
        if (!TmuxSession::knows_term(term)) continue;
        auto s = start(term);
        s->keys("M-v");
        ASSERT_TRUE(s->wait_for("─ Исходный текст ─")) << s->capture();
        EXPECT_TRUE(s->wait_for("►0000         lxi     sp,→◄")) << s->capture();
        s->keys("M-v");
        ASSERT_TRUE(s->wait_for("─ Смешанный вид ─")) << s->capture();
        EXPECT_TRUE(s->wait_for("►  0000  LXI  SP, F000    ◄")) << s->capture();
        EXPECT_TRUE(s->wait_for("│  ; demo.asm - десятичны→║")) << s->capture();
        s->keys("M-v");
        ASSERT_TRUE(s->wait_for("─ Код программы ─")) << s->capture();
        s->keys("M-x");
        expect_clean_exit(*s);
    }
}

// A default 80 × 24 terminal shows the windows with the status row last;
// grown to 120 × 40 while running, the memory window shows 16 bytes a row.
TEST_F(MrdbTerminal, SmallAndLargeTerminalsAndAResize) {
    TmuxSession s({TmuxSession::quote(kBin + "/mrdb") + " demo.dbg", dir_.path(), "xterm-256color", 80, 24});
    ASSERT_TRUE(s.wait_for("Такты : 0000000000")) << s.capture();
    EXPECT_TRUE(s.wait_for(kStatusLine)) << s.capture();
    EXPECT_EQ(s.row(23).find(kStatusLine), 0u) << s.capture();
    s.tmux("resize-window -t s -x 120 -y 40");
    ASSERT_TRUE(s.wait_for("0000:31─00─F0─3E─80─D3─83─AF─D3─80─CD─13─00─C6─01─27")) << s.capture();
    EXPECT_EQ(s.row(39).find(kStatusLine), 0u) << s.capture();
    s.keys("F7");
    EXPECT_TRUE(s.wait_for("Такты : 0000000010")) << s.capture();
    s.tmux("resize-window -t s -x 70 -y 20");
    EXPECT_TRUE(s.wait_for("Окно терминала меньше 80 × 24.")) << s.capture();
    s.tmux("resize-window -t s -x 80 -y 25");
    EXPECT_TRUE(s.wait_for("0000:31─00─F0─3E")) << s.capture();
    s.keys("M-x");
    expect_clean_exit(s);
}

// The first session of the README: a program with ORG 100h, assembled, loaded
// through the picker after PC is set to 100h, stepped, run to a breakpoint and
// to its end, and its result read in memory.
TEST_F(MrdbTerminal, FirstSessionOfTheGuide) {
    std::ofstream(dir_.file("sum.asm")) << "; sum.asm\n"
                                           "        org     100h\n"
                                           "        mvi     a,80h\n"
                                           "        out     83h\n"
                                           "        mvi     b,10\n"
                                           "        xra     a\n"
                                           "loop:   add     b\n"
                                           "        dcr     b\n"
                                           "        jnz     loop\n"
                                           "        sta     result\n"
                                           "        out     80h\n"
                                           "done:   jmp     done\n"
                                           "result: db      0\n";
    ASSERT_EQ(std::system(("cd " + TmuxSession::quote(dir_.path()) + " && " + TmuxSession::quote(kBin + "/mras") +
                           " sum.asm >/dev/null")
                              .c_str()),
              0);
    TmuxSession s({TmuxSession::quote(kBin + "/mrdb"), dir_.path()});
    ASSERT_TRUE(s.wait_for(kStatusLine)) << s.capture();
    s.keys("M-r");
    s.keys("BTab Enter");
    ASSERT_TRUE(s.wait_for("Значение регистра:")) << s.capture();
    s.type("100");
    s.keys("Enter Escape");
    ASSERT_TRUE(s.wait_for("PC:    0100h")) << s.capture();
    ASSERT_TRUE(s.wait_for(kStatusLine)) << s.capture();
    s.keys("M-l");
    ASSERT_TRUE(s.wait_for("sum       dbg")) << s.capture();
    s.keys("Down Down Enter");  // .., demo.dbg, sum.dbg
    ASSERT_TRUE(s.wait_for("►  0100  MVI  A, 80       ◄")) << s.capture();
    EXPECT_TRUE(s.wait_for("│  0109  JNZ  loop")) << s.capture();  // the labels of sum.sym

    s.keys("F7 F7 F7");
    ASSERT_TRUE(s.wait_for("PC:    0106h")) << s.capture();
    EXPECT_TRUE(s.wait_for("Такты : 0000000024"));
    EXPECT_TRUE(s.wait_for("83h:   80h"));
    EXPECT_TRUE(s.wait_for("B:    0Ah"));
    s.keys("Down Down Down Down Down Down Down");
    ASSERT_TRUE(s.wait_for("►  010C  STA  result      ◄")) << s.capture();
    s.keys("Enter C-F9");
    ASSERT_TRUE(s.wait_for("PC:    010Ch")) << s.capture();
    EXPECT_TRUE(s.wait_for("A:    37h"));
    EXPECT_TRUE(s.wait_for("Такты : 0000000218"));
    s.keys("F7");
    ASSERT_TRUE(s.wait_for("PC:    010Fh")) << s.capture();
    s.keys("C-F9");
    ASSERT_TRUE(s.wait_for("PC:    0111h")) << s.capture();
    EXPECT_TRUE(s.wait_for("80h:   37h")) << s.capture();

    s.keys("M-m");
    s.keys("Tab");
    ASSERT_TRUE(s.wait_for("Введите адрес:")) << s.capture();
    s.type("0114");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("│0114:37─00─00─00║")) << s.capture();
    s.keys("Escape");
    ASSERT_TRUE(s.wait_for(kStatusLine)) << s.capture();
    s.keys("M-x");
    expect_clean_exit(s);
}

// On an 8-colour terminal the bright colours of the PC line and of changed
// values become bold over the base colour; on 256 colours they stay bright.
TEST_F(MrdbTerminal, EightColourTerminalFallsBackToBold) {
    if (!TmuxSession::knows_term("screen")) GTEST_SKIP() << "no terminfo entry screen";
    std::string first_screen[2];
    for (const char* term : {"screen", "tmux-256color"}) {
        SCOPED_TRACE(term);
        const bool eight = std::string(term) == "screen";
        auto s = start(term);
        std::string first = s->capture();
        first_screen[eight] = first;
        EXPECT_NE(first.find("░░░░░►  0000  LXI  SP, F000    ◄░░░│     ПОРТЫ:      ║░░░░│ Текущий:0000   ║░░░░"),
                  std::string::npos)
            << first;
        s->keys("F7");
        ASSERT_TRUE(s->wait_for("PC:    0003h")) << s->capture();
        ASSERT_TRUE(s->wait_for("SP:     F000h")) << s->capture();
        auto st = s->styles();
        ASSERT_GE(st.size(), 25u);
        ASSERT_GE(st[3].size(), 80u);
        ASSERT_GE(st[21].size(), 80u);
        // The PC line (light cyan on blue) is now the second line of the window.
        const auto pc_line = st[4][10];
        EXPECT_EQ(pc_line.bg, 4);
        EXPECT_EQ(pc_line.fg, eight ? 6 : 14);
        EXPECT_EQ(pc_line.bold, eight);
        // SP changed: bright white on cyan. A, unchanged, is black on cyan.
        const auto sp = st[21][14];
        EXPECT_EQ(sp.bg, 6);
        EXPECT_EQ(sp.fg, eight ? 7 : 15);
        EXPECT_EQ(sp.bold, eight);
        EXPECT_EQ(st[17][8].fg, 0);
        EXPECT_FALSE(st[17][8].bold);
        // The background: blue on light grey; the status line's key names red on grey.
        EXPECT_EQ(st[1][0].fg, 4);
        EXPECT_EQ(st[1][0].bg, 7);
        EXPECT_EQ(st[24][1].fg, 1);
        EXPECT_EQ(st[24][1].bg, 7);
        if (eight) {
            int wide = 0;
            for (const auto& row : st)
                for (const auto& cell : row) wide += cell.fg > 7 || cell.bg > 7;
            EXPECT_EQ(wide, 0) << s->capture_attributes();
        }
        s->keys("M-x");
        expect_clean_exit(*s);
    }
    // The same characters on both: no stray escape sequences or lost glyphs.
    EXPECT_EQ(first_screen[0], first_screen[1]);
}

// --help and --version answer without a terminal; any other command line
// keeps its meaning (here: a debugger that finds no terminal and says so).
TEST(MrdbCommandLine, HelpAndVersionWithoutATerminal) {
    struct {
        const char* args;
        int status;
        const char* shown;
    } const cases[] = {
        {"--help", 0, "mrdb  file.dbg        с загрузкой отладочного файла от mras"},
        {"--help", 0, "   Enter, Ctrl+F8 - поставить или снять точку прерывания\n"},
        {"--version", 0, "mrdb (КР580 kit) 1.00b"},
        {"--help demo.dbg", 1, "Версия 1.00b"},
        {"--versions", 1, "Версия 1.00b"},
        {"--help >/dev/full", 1, "status="},
        {"--version >/dev/full", 1, "status="},
    };
    for (const auto& c : cases) {
        std::string out = TmuxSession::shell(TmuxSession::quote(kBin + "/mrdb") + " " + c.args +
                                             " </dev/null 2>&1; echo \"status=$?\"");
        EXPECT_NE(out.find(c.shown), std::string::npos) << c.args << "\n" << out;
        EXPECT_NE(out.find("status=" + std::to_string(c.status) + "\n"), std::string::npos) << c.args << "\n" << out;
        if (c.status != 0) { EXPECT_EQ(out.find("синтаксис"), std::string::npos) << c.args << "\n" << out; }
    }
}

}  // namespace

// The README's first session with labels: a program with ORG 100h and
// a subroutine, loaded beside its NAME.sym without setting PC, its labels
// listed, the call stepped over, run to a line and stepped back.
TEST_F(MrdbTerminal, FirstSessionWithLabelsStepOverRunToLineAndBack) {
    std::ofstream(dir_.file("sum.asm")) << "        org     100h\n"
                                           "        lxi     sp,0F000h\n"
                                           "        mvi     a,80h\n"
                                           "        out     83h\n"
                                           "        mvi     b,10\n"
                                           "        call    sum\n"
                                           "        sta     result\n"
                                           "        out     80h\n"
                                           "done:   jmp     done\n"
                                           "sum:    xra     a\n"
                                           "loop:   add     b\n"
                                           "        dcr     b\n"
                                           "        jnz     loop\n"
                                           "        ret\n"
                                           "result: db      0\n";
    ASSERT_EQ(std::system(("cd " + TmuxSession::quote(dir_.path()) + " && " + TmuxSession::quote(kBin + "/mras") +
                           " sum.asm >/dev/null")
                              .c_str()),
              0);
    // The symbol file as the assembler writes it, unless it already did.
    if (!std::ifstream(dir_.file("sum.sym")))
        std::ofstream(dir_.file("sum.sym"))
            << "ORG 0100\nLABEL 0111 done\nLABEL 0114 sum\nLABEL 0115 loop\nLABEL 011B result\n";
    TmuxSession s({TmuxSession::quote(kBin + "/mrdb") + " sum.dbg", dir_.path()});
    ASSERT_TRUE(s.wait_for("►  0100  LXI  SP, F000    ◄")) << s.capture();
    EXPECT_TRUE(s.wait_for("PC:    0100h")) << s.capture();
    EXPECT_TRUE(s.wait_for("│  0109  CALL sum         ║")) << s.capture();
    EXPECT_TRUE(s.wait_for("│  010C  STA  result      ║")) << s.capture();

    s.keys("F7 F7 F7 F7");
    ASSERT_TRUE(s.wait_for("PC:    0109h")) << s.capture();
    s.keys("F8");
    ASSERT_TRUE(s.wait_for("PC:    010Ch")) << s.capture();
    EXPECT_TRUE(s.wait_for("A:    37h")) << s.capture();
    EXPECT_TRUE(s.wait_for("SP:     F000h")) << s.capture();
    EXPECT_TRUE(s.wait_for("Останов: возврат из подпрограммы в 010Ch")) << s.capture();

    // The top line down to OUT 80, then F4 runs STA and stops there.
    s.keys("Down Down Down Down Down");
    ASSERT_TRUE(s.wait_for("►  010F  OUT  80          ◄")) << s.capture();
    s.keys("F4");
    ASSERT_TRUE(s.wait_for("PC:    010Fh")) << s.capture();
    EXPECT_TRUE(s.wait_for("Останов: достигнута строка 010Fh")) << s.capture();

    // Alt+F4 twice: before STA, then before the call.
    s.keys("M-F4");
    ASSERT_TRUE(s.wait_for("PC:    010Ch")) << s.capture();
    s.keys("M-F4");
    ASSERT_TRUE(s.wait_for("PC:    0109h")) << s.capture();
    EXPECT_TRUE(s.wait_for("A:    80h")) << s.capture();
    EXPECT_TRUE(s.wait_for("B:    0Ah")) << s.capture();

    // Alt+S: the stack box; Esc closes it.
    s.keys("M-s");
    ASSERT_TRUE(s.wait_for("SP+00  F000: 0000")) << s.capture();
    s.keys("Escape");
    ASSERT_TRUE(s.wait_gone("SP+00")) << s.capture();
    s.keys("M-x");
    expect_clean_exit(s);
}
