// The code window's three views on the headless screen: a source with
// comments, blank lines, a DB string and UTF-8 Cyrillic, loaded with its
// NAME.sym line records; Alt+V and the Просмотр items; Enter and F4 on
// source lines; the notices of a missing and of a changed source.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <string>
#include <vector>

#include "dbg/app/command_ids.h"
#include "dbg/testing/debugger_session.h"

namespace {

// prog.asm, assembled by hand at ORG 0100h (the DB string is CP866 in memory).
const char* const kSource =
    "; Привет: вывод строки\n"    // 1
    "\n"                          // 2
    "start:\tmvi\ta,5\t; пять\n"  // 3  0100 3E 05
    "\tcall\tshow\n"              // 4  0102 CD 0D 01
    "\thlt\n"                     // 5  0105 76
    "msg:\tdb\t'Привет',0\n"      // 6  0106 8F E0 A8 A2 A5 E2 00
    "; подпрограмма\n"            // 7
    "show:\tout\t80h\n"           // 8  010D D3 80
    "\tret\n";                    // 9  010F C9
const std::vector<uint8_t> kImage = {0x3E, 0x05, 0xCD, 0x0D, 0x01, 0x76, 0x8F, 0xE0,
                                     0xA8, 0xA2, 0xA5, 0xE2, 0x00, 0xD3, 0x80, 0xC9};
const char* const kSymbols =
    "ORG 0100\nSTART 0100\nSOURCE prog.asm\nLABEL 0100 start\nLABEL 0106 msg\nLABEL 010D show\n"
    "LINE 3 0100\nLINE 4 0102\nLINE 5 0105\nLINE 6 0106\nLINE 8 010D\nLINE 9 010F\n";

void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void set_time(const std::string& path, time_t when) {
    const timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), times);
}

// The program's files in a scratch folder, the source older than the debug file.
struct ProgramFiles {
    ScratchDir dir;
    explicit ProgramFiles(bool with_source = true) {
        write_file(dir.file("prog.dbg"), debug_file_bytes(kImage, 0));
        write_text(dir.file("prog.sym"), kSymbols);
        if (with_source) write_text(dir.file("prog.asm"), kSource);
        set_time(dir.file("prog.asm"), 1000);
        set_time(dir.file("prog.dbg"), 2000);
    }
    std::string dbg() const { return dir.file("prog.dbg"); }
};

std::vector<std::string> code_lines() {
    std::vector<std::string> out;
    for (int j = 0; j < 10; ++j) out.push_back(code_line(j));
    return out;
}

std::string status_row() { return screen_text(24); }

TEST(SourceViews, AltVCyclesThroughTheThreeViews) {
    ProgramFiles files;
    DebuggerSession s({files.dbg()});
    ASSERT_TRUE(s.started());
    const std::vector<std::string> disassembly = {"  0100  MVI  A, 05       ", "  0102  CALL show        ",
                                                  "  0105  HLT              ", "  0106  ADC  A           ",
                                                  "  0107  RPO              ", "  0108  XRA  B           ",
                                                  "  0109  ANA  D           ", "  010A  ANA  L           ",
                                                  "  010B  JPO  D300        ", "  010E  ADD  B           "};
    EXPECT_EQ(code_lines(), disassembly);
    EXPECT_EQ(screen_text(2, 5, 31), "┌───── Код программы ─────╖");

    ASSERT_TRUE(s.press({key::AltV}));
    EXPECT_EQ(screen_text(2, 5, 31), "┌───── Исходный текст ────╖");
    // The line of PC first, tabs expanded, long lines cut with the mark;
    // the DB line and the lines without bytes as they are written.
    const std::vector<std::string> source = {"0100 start:  mvi     a,5→", "0102         call    show",
                                             "0105         hlt         ", "0106 msg:    db      'Пр→",
                                             "     ; подпрограмма      ", "010D show:   out     80h ",
                                             "010F         ret         ", "                         ",
                                             "                         ", "                         "};
    EXPECT_EQ(code_lines(), source);
    EXPECT_EQ(code_line_attr(0), 0x1B);  // PC
    EXPECT_EQ(code_line_attr(1), 0x30);

    ASSERT_TRUE(s.press({key::AltV}));
    EXPECT_EQ(screen_text(2, 5, 31), "┌───── Смешанный вид ─────╖");
    // Each instruction, or the data line's bytes, then the lines that made it.
    const std::vector<std::string> mixed = {"  0100  MVI  A, 05       ", "  ; Привет: вывод строки ",
                                            "                         ", "  start:  mvi     a,5   →",
                                            "  0102  CALL show        ", "          call    show   ",
                                            "  0105  HLT              ", "          hlt            ",
                                            "  0106  DB 8F,E0,A8,A2,A→", "  msg:    db      'Приве→"};
    EXPECT_EQ(code_lines(), mixed);

    ASSERT_TRUE(s.press({key::AltV}));
    EXPECT_EQ(code_lines(), disassembly);
}

TEST(SourceViews, MenuItemsChooseTheViewAndMarkIt) {
    ProgramFiles files;
    DebuggerSession s({files.dbg()});
    debugger_run_menu_id(s.d, command::view_source);
    EXPECT_EQ(s.d.code_view, CodeViewKind::source);
    EXPECT_EQ(code_line(0), "0100 start:  mvi     a,5→");
    debugger_run_menu_id(s.d, command::view_mixed);
    EXPECT_EQ(s.d.code_view, CodeViewKind::mixed);
    debugger_run_menu_id(s.d, command::view_disassembly);
    EXPECT_EQ(s.d.code_view, CodeViewKind::disassembly);
}

TEST(SourceViews, StepsAndBreakpointsWorkOnSourceLines) {
    ProgramFiles files;
    DebuggerSession s({files.dbg()});
    ASSERT_TRUE(s.press({key::AltV, key::Down}));  // the CALL line first
    EXPECT_EQ(code_line(0), "0102         call    show");
    ASSERT_TRUE(s.press({key::Enter}));  // its instruction gets the breakpoint
    EXPECT_TRUE(s.d.model.breakpoint_at(0x0102));
    EXPECT_EQ(code_line_attr(0), 0x4B);
    ASSERT_TRUE(s.press({key::Down, key::Down, key::Down}));  // the comment above show:
    EXPECT_EQ(code_line(0), "     ; подпрограмма      ");
    ASSERT_TRUE(s.press({key::Enter}));  // the first instruction after it: show's OUT
    EXPECT_TRUE(s.d.model.breakpoint_at(0x010D));
    EXPECT_EQ(code_line_attr(1), 0x4B);
    ASSERT_TRUE(s.press({key::F4}));  // runs towards show, and stops at the CALL's breakpoint first
    EXPECT_EQ(s.d.model.state.PC, 0x0102);
    ASSERT_TRUE(s.press({key::F7}));  // the CALL: PC on show's line, coloured
    EXPECT_EQ(s.d.model.state.PC, 0x010D);
    bool pc_shown = false;
    for (int j = 0; j < 10; ++j)
        if (code_line(j).rfind("010D", 0) == 0) pc_shown = code_line_attr(j) == 0x1B;
    EXPECT_TRUE(pc_shown);
}

TEST(SourceViews, WithoutASourceTheOtherViewsSaySoAndShowTheDisassembly) {
    ProgramFiles files(false);
    DebuggerSession s({files.dbg()});
    const std::vector<std::string> before = code_lines();
    ASSERT_TRUE(s.press({key::AltV}));
    EXPECT_EQ(code_lines(), before);
    EXPECT_NE(status_row().find("Исходный текст не найден"), std::string::npos) << status_row();
}

TEST(SourceViews, ASourceChangedAfterAssemblySaysSoOnceAtTheLoad) {
    ProgramFiles files;
    set_time(files.dir.file("prog.asm"), 3000);
    DebuggerSession s({files.dbg()});
    EXPECT_NE(status_row().find("исходный текст изменён после трансляции"), std::string::npos) << status_row();
    ASSERT_TRUE(s.press({key::Down}));
    EXPECT_EQ(status_row().find("исходный текст изменён"), std::string::npos) << status_row();
}

}  // namespace
