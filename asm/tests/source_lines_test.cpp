// Every error and warning of a source names the line where its fault
// stands, whatever the comments, blank lines and line ends around it; and
// --diagnostics=gnu gives the same as one line an editor can jump to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/driver.h"
#include "assemble_support.h"

using asmtest::assemble_text;
using asmtest::captured_output;
using asmtest::temp_folder;
using asmtest::write_file;

namespace {

// The line of the first message: the number after "строке" (or "line").
long first_message_line(const std::string& out) {
    size_t at = out.find("строке ");
    size_t skip = sizeof("строке ") - 1;
    if (at == std::string::npos) {
        at = out.find("line ");
        skip = 5;
    }
    if (at == std::string::npos) return -1;
    at += skip;
    if (out.compare(at, 2, "N ") == 0) at += 2;
    if (at >= out.size() || out[at] < '0' || out[at] > '9') return -1;
    return std::stol(out.substr(at));
}

std::string with_line_ends(const std::string& text, const char* eol) {
    std::string s;
    for (char c : text) {
        if (c == '\n') s += eol;
        else s += c;
    }
    return s;
}

struct line_case {
    std::string source;  // "\n" stands for the line end under test
    long line;           // where the message must point
    const char* text;    // a part of the message that tells which one it is
};

std::string lines(int n, const char* text) {
    std::string s;
    for (int i = 0; i < n; ++i) s += text;
    return s;
}

}  // namespace

TEST(SourceLines, EveryMessageNamesTheLineOfItsFault) {
    temp_folder folder;
    const std::string c = "; a comment\n\n";  // a comment line and a blank line before the operand
    const std::vector<line_case> cases = {
        // an operand missing: the instruction's own line, naming it
        {"mvi b\n\n; c\n\nloop: dcr b\njnz loop\n", 1, "нет операнда у команды mvi"},
        {"jmp ; nothing\nhlt\n", 1, "нет операнда у команды jmp"},
        {"nop\nlxi h\n" + c + "x equ 1\n", 2, "нет операнда у команды lxi"},
        {"nop\ncall\n" + c, 2, "нет операнда у команды call"},
        {"db ; c\n\nnop\n", 1, "нет операнда у директивы DB"},
        {"nop\norg\n" + c + "end\n", 2, "нет операнда у директивы ORG"},
        {"nop\nx equ\n" + c, 2, "нет операнда у директивы EQU"},
        // a wrong operand on a later line: the line where it stands
        {"in\n" + c + "b\n", 4, "команда in параметр 'b'"},
        {"jmp\n" + c + "a\n", 4, "неправильный параметр: 'a' команды jmp"},
        {"add\n" + c + "sp\n", 4, "(команда add) параметр 'sp'"},
        {"dad\n" + c + "a\n", 4, "(команда dad) параметр 'a'"},
        {"ldax\n" + c + "5\n", 4, "(команда ldax) параметр '5'\n разрешены параметры :( B и D)"},
        {"ldax\n" + c + "h\n", 4, "(команда ldax) параметр 'h'\n разрешены параметры : ( B и D )"},
        {"stax\n" + c + "h\n", 4, "параметры команды  'stax'"},
        {"lxi\n" + c + "a,5\n", 4, "(команда lxi) параметр 'a'"},
        {"mov\n" + c + "sp,a\n", 4, "синтаксис команды 'mov'"},
        {"mvi\n" + c + "q,5\n", 4, "первый параметр команды 'mvi' может быть"},
        {"mvi\n" + c + "f,5\n", 4, "первый параметр команды 'mvi':"},
        {"mvi a,\n" + c + "b\n", 4, "второй параметр команды 'mvi' число"},
        {"mvi l,\n" + c + "b\n", 4, " второй параметр команды 'mvi' число"},
        {"pop\n" + c + "sp\n", 4, "команда 'pop' имеет параметры"},
        {"push\n" + c + "sp\n", 4, "команда 'push' имеет параметры"},
        {"rst\n" + c + "8\n", 4, "параметр команды 'rst'"},
        {"org\n" + c + "a\n", 4, "директивы ORG"},
        {"db\n" + c + "a\n", 4, "директивы DB"},
        {"dw\n" + c + "a\n", 4, "директивы DW"},
        {"ds\n" + c + "a\n", 4, "директивы DS"},
        {"x equ\n" + c + "a\n", 4, "директивы EQU"},
        {"nop\n" + c + "end a\n", 4, "директивы END"},
        {"org\n" + c + "x\nx equ 1\n", 4, "директива ORG: значение 'x'"},
        {"nop\n" + c + "equ 5\n", 4, "у директивы EQU нет имени"},
        {"lxi h,\n" + c + "70000\n", 4, "число '70000' больше 65535"},
        {"mvi a,5+\n" + c + ")\n", 4, "ошибка в выражении: ')'"},
        {"mvi a,\n" + c + lines(70, "(") + "\n", 4, "выражение слишком сложное"},
        {"mvi a,\n" + c + "(5 nop\n", 4, "нет закрывающей скобки"},
        {"mvi a,\n" + c + "1/0\n", 4, "деление на ноль"},
        {"db\n" + c + "'abc\n", 4, "строка не закрыта"},
        {"mvi a,\n" + c + "'abc'\n", 4, "длиннее двух символов"},
        {"mvi a,\n" + c + "''\n", 4, "пустая строка"},
        {"db\n" + c + "'€'\n", 4, "символа U+20AC нет"},
        {"mvi a,\n" + c + "300\n", 4, "команда mvi: значение 012Ch"},
        {"db\n" + c + "300\n", 4, "директива DB: значение 012Ch"},
        {"nop\n" + c + "+\n", 4, "лишний знак '+'"},
        {"nop\n" + c + "a: nop\n", 4, "это регистр"},
        {"nop\n" + c + "mov: nop\n", 4, "это команда"},
        {"nop\n" + c + "org: nop\n", 4, "это директива"},
        {"nop\n" + c + "and: nop\n", 4, "это оператор"},
        {"nop\n" + c + "foo nop\n", 4, "неизвестная команда : foo"},
        {"x: nop\n" + c + "x: nop\n", 4, "метка [ x ] уже была описана в строке 1"},
        {"jmp\n" + c + "nowhere\n", 4, "неизвестный идентификатор 'nowhere'"},
        {"mvi a,\n" + c + "later+1\n", 4, "неизвестный идентификатор 'later'"},
        {"nop\n" + c + "db '" + lines(254, "w") + "'\n", 4, "строка слишком большая"},
        {"org 100h\nlxi sp,0\n" + c + "org 101h\n\nnop\n", 7, "адрес 0101h уже занят строкой 2"},
        {"org 0\nds 0ffffh\n" + c + "nop\n", 5, "код от строки 2 до строки 5"},
        {lines(16383, "nop\n") + c + "nop\n", 16386, "слишком много команд"},
        // warnings
        {"nop\n" + c + "0ffh\n", 4, "воспринимается как HEX-число"},
        {"nop\n" + c + "5\n", 4, "запись: '5'"},
        {"nop\n" + c + "x: nop\n", 4, "метка [ x ] ни разу не использовалась"},
    };
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        for (const line_case& lc : cases) {
            auto r = assemble_text(with_line_ends(lc.source, eol));
            const std::string shown = lc.source.substr(0, 40);
            EXPECT_EQ(first_message_line(r.output), lc.line) << shown << "\n" << r.output;
            EXPECT_NE(r.output.find(lc.text), std::string::npos) << shown << "\n" << r.output;
        }
    }
}

// The free format stays: an operand may follow on a later line, past
// comments and blank lines.
TEST(SourceLines, OperandsOnLaterLinesStillAssemble) {
    temp_folder folder;
    auto r = assemble_text("mvi a, ; the value follows\n\n5\nlxi h,\n; c\nstart\nstart: jmp\n\nstart\n");
    EXPECT_EQ(r.ok, 1) << r.output;
    EXPECT_EQ(r.code, asmtest::bytes({0x3E, 5, 0x21, 0x05, 0x00, 0xC3, 0x05, 0x00}));
}

namespace {

// mras with options on source; its console text.
std::string mras_run(const std::string& source, std::vector<std::string> args) {
    write_file("prog.asm", source);
    args.insert(args.begin(), "mras");
    args.push_back("prog.asm");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    captured_output out;
    mras_main(int(argv.size()), argv.data(), out.file(), nullptr);
    return out.text();
}

}  // namespace

// An instruction's bytes are its own line's, though its operand stands
// lines below (NAME.sym's LINE records, NAME.prn's rows, the line an
// overlap names); a DB item's bytes are the line the item stands on.
TEST(SourceLines, AnInstructionsBytesAreItsOwnLines) {
    temp_folder folder;
    mras_run("mvi a, ; the value follows\n\n5\ndb 1,\n2\nlxi h,\n1234h\nds\n2\n", {"--prn"});
    const std::string sym = asmtest::read_file("prog.sym");
    EXPECT_NE(sym.find("LINE 1 0000\nLINE 4 0002\nLINE 5 0003\nLINE 6 0004\nLINE 8 0007\n"), std::string::npos) << sym;
    const std::string prn = asmtest::read_file("prog.prn");
    for (const char* row : {" 0000   3E 05             1  mvi a,", " 0002                     3  5\n",
                            " 0002   01                4  db 1,", " 0003   02                5  2\n",
                            " 0004   21 34 12          6  lxi h,", " 0007                     7  1234h\n"})
        EXPECT_NE(prn.find(row), std::string::npos) << row << "\n" << prn;
    EXPECT_NE(mras_run("mvi a,\n\n5\norg 1\nnop\n", {})
                  .find("Ошибка в строке 5\nадрес 0001h уже занят строкой 1: участки кода перекрываются\n"),
              std::string::npos);
}

// A row that only defines a label shows the label's address, though an ORG
// below it moves where the next byte goes.
TEST(SourceLines, ListingRowOfALabelShowsItsAddress) {
    temp_folder folder;
    mras_run(" org 100h\n nop\ndone:\n; c\n org 200h\n jmp done\n", {"--prn"});
    const std::string prn = asmtest::read_file("prog.prn");
    EXPECT_NE(prn.find(" 0100   00                2   nop\n 0101                     3  done:\n"
                       " 0200                     4  ; c\n 0200                     5   org 200h\n"),
              std::string::npos)
        << prn;
}

namespace {

// mras with --diagnostics=gnu on source: standard output and the editors' lines.
std::pair<std::string, std::string> gnu_run(const std::string& source) {
    write_file("prog.asm", source);
    std::string prog = "mras", opt = "--diagnostics=gnu", name = "prog.asm";
    std::vector<char*> argv = {prog.data(), opt.data(), name.data()};
    captured_output out, diagnostics;
    mras_main(int(argv.size()), argv.data(), out.file(), diagnostics.file());
    return {out.text(), diagnostics.text()};
}

}  // namespace

// One line per message, UTF-8, NAME:LINE:COLUMN with the column in
// characters (a tab one, a Cyrillic letter one), several lines joined with
// "; ". Every kind of heading the catalogue has.
TEST(SourceLines, GnuDiagnosticsForEveryKindOfMessage) {
    temp_folder folder;
    struct {
        std::string source;
        std::string gnu;
    } cases[] = {
        {"nop\n\tdb 'Ж', 300\n",
         "prog.asm:2:10: ошибка: директива DB: значение 012Ch не помещается в байт (-256..255)\n"},
        {"  add sp\n",
         "prog.asm:1:7: ошибка: (команда add) параметр 'sp'; разрешены параметры :; ( A, B, C, D, E, H, "
         "L, M)\n"},
        {"x: nop\n x: nop\n", "prog.asm:2:2: ошибка: метка [ x ] уже была описана в строке 1.\n"},
        {"\tjmp\n", "prog.asm:1:2: ошибка: нет операнда у команды jmp\n"},
        {"nop\n   jmp nowhere\n", "prog.asm:2:8: ошибка: неизвестный идентификатор 'nowhere'\n"},
        {"db '" + std::string(254, 'w') + "'\n", "prog.asm:1:258: ошибка: строка слишком большая.\n"},
        {"nop 0ffh\nused: jmp used\nx: nop\n",
         "prog.asm:1:5: предупреждение: запись: '0ffh'воспринимается как HEX-число...; "
         "..игнорирую...работаю дальше...\n"
         "prog.asm:3:1: предупреждение: метка [ x ] ни разу не использовалась\n"},
        {"nop ; \xcf\xf0\xe8\xe2\xe5\xf2\n",
         "prog.asm:1:1: предупреждение: текст не в UTF-8 и не в CP866: читаю его в кодировке CP1251 (Windows)\n"},
    };
    for (auto& c : cases) {
        auto [out, gnu] = gnu_run(c.source);
        EXPECT_EQ(gnu, c.gnu) << out;
    }
    // Without the option nothing goes to the editors' stream.
    write_file("prog.asm", "jmp\n");
    std::string prog = "mras", name = "prog.asm";
    std::vector<char*> argv = {prog.data(), name.data()};
    captured_output out, diagnostics;
    EXPECT_EQ(mras_main(int(argv.size()), argv.data(), out.file(), diagnostics.file()), 1);
    EXPECT_EQ(diagnostics.text(), "");
}
