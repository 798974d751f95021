// Expressions, number words, character constants and the new directives,
// through the whole pass.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/expression.h"
#include "asm/number_word.h"
#include "assemble_support.h"

using asmtest::assemble_text;
using asmtest::bytes;
using asmtest::temp_folder;

namespace {

// An expression as it is written after dw, and the 16-bit word it must give.
struct value_case {
    const char* expr;
    uint16_t value;
};

// The value dw gives for an expression.
uint16_t dw_value(const std::string& expr, std::string& output) {
    // dw is used because it stores all 16 bits unchecked, where a byte operand would refuse values
    // outside -256..255.
    auto r = assemble_text("dw " + expr + "\n");
    output = r.output;
    // 0xDEAD marks a failed pass or a code size other than one word. No case in the table expects
    // it, so it cannot pass for a result.
    if (r.ok != 1 || r.code.size() != 2) return 0xDEAD;
    // The word is stored low byte first: bytes 34 12 give 1234h.
    return uint16_t(r.code[0] | r.code[1] << 8);
}

}  // namespace

// The precedence cases are chosen so that another grouping gives another value. SHR binds tighter
// than +, so 8 shr 1+1 is 4+1 = 5 and not 2. NOT is weaker than + but stronger than AND: not 1+1
// is not 2 = FFFDh, while not 1 and 3 is FFFEh and 3 = 2. OR and XOR share a level and go left to
// right: 6 xor 3 is 5, or 8 gives 0Dh.
TEST(Expressions, OperatorsPrecedenceAndWrap) {
    temp_folder folder;
    // A leading minus ranks with binary minus, below the division: -4/2 is -(4/2) = FFFEh, while
    // (-4)/2 divides FFFCh unsigned and gives 7FFEh. In the same way -1 shr 15 is -(0) = 0, but
    // (-1) shr 15 is 1. Results wrap to 16 bits, so 300h*100h = 30000h leaves 0. In a
    // two-character constant the first character is the high byte, 'AB' = 4142h, and four quotes
    // in a row are one quote, 27h.
    const value_case cases[] = {
        // each operator
        {"1+2", 3},
        {"5-7", 0xFFFE},
        {"6*7", 42},
        {"100/7", 14},
        {"100 mod 7", 2},
        {"1 shl 4", 16},
        {"100h shr 4", 0x10},
        {"not 0", 0xFFFF},
        {"0f0h and 3ch", 0x30},
        {"0f0h or 0fh", 0xFF},
        {"0ffh xor 0fh", 0xF0},
        {"high 1234h", 0x12},
        {"low 1234h", 0x34},
        {"+5", 5},
        {"-5", 0xFFFB},
        {"--5", 5},
        // precedence, highest first: () HIGH/LOW, * / MOD SHL SHR, + -, NOT, AND, OR/XOR
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"high 1234h+1", 0x13},
        {"high (1234h+100h)", 0x13},
        {"8 shr 1+1", 5},
        {"1+2 shl 3", 17},
        {"1 or 2 and 3", 3},
        {"not 1 and 3", 2},
        {"not 1+1", 0xFFFD},
        {"6 xor 3 or 8", 0x0D},
        {"-2*3", 0xFFFA},
        {"10-2-3", 5},
        {"100/10/5", 2},
        {"((((7))))", 7},
        {"LOW(0ABCDH)", 0xCD},
        // unsigned 16-bit arithmetic
        {"0ffffh+2", 1},
        {"0-1", 0xFFFF},
        {"300h*100h", 0},
        {"-4/2", 0xFFFE},
        {"(-4)/2", 0x7FFE},
        {"(0-1) mod 10", 5},
        {"1 shl 16", 0},
        {"(-1) shr 15", 1},
        {"-1 shr 15", 0},
        // number words and character constants
        {"101b", 5},
        {"17o", 15},
        {"17Q", 15},
        {"99d", 99},
        {"0FFH", 255},
        {"ffh", 255},
        {"65535", 0xFFFF},
        {"'A'", 0x41},
        {"'AB'", 0x4142},
        {"''''", 0x27},
        {"'0'+5", 0x35},
        {"'Я'", 0x9F},
        {"'\x9F'", 0x9F},  // UTF-8 or CP866 source, CP866 value
    };
    for (const auto& c : cases) {
        std::string output;
        // The call fills output before a failure message is printed, so the assembler's own
        // complaint appears beside the expression.
        EXPECT_EQ(dw_value(c.expr, output), c.value) << c.expr << "\n" << output;
        // A right value is not enough: a warning along the way fails the case too.
        EXPECT_EQ(output, "") << c.expr;
    }
}

// The last letter decides the base, so 0bh is hexadecimal 11 and not binary. A wrong digit for
// that base makes the word no number at all: 102b, 19o, and bad, whose d would mean decimal. So
// does a missing suffix, as in face, or missing digits, as in b. Such words can then serve as
// names. Well-formed digits beyond 16 bits are a separate answer: sixteen binary ones give FFFFh,
// seventeen are too_big.
TEST(Expressions, NumberWords) {
    struct {
        const char* word;
        number_word kind;
        uint16_t value;
    } cases[] = {
        {"0", number_word::value, 0},
        {"65535", number_word::value, 0xFFFF},
        {"65536", number_word::too_big, 0},
        {"70000", number_word::too_big, 0},
        {"10000h", number_word::too_big, 0},
        {"ffh", number_word::value, 255},
        {"1010B", number_word::value, 10},
        {"12d", number_word::value, 12},
        {"777o", number_word::value, 511},
        {"12q", number_word::value, 10},
        {"0bh", number_word::value, 11},
        {"102b", number_word::none, 0},
        {"bad", number_word::none, 0},
        {"b", number_word::none, 0},
        {"face", number_word::none, 0},
        {"19o", number_word::none, 0},
        {"1111111111111111b", number_word::value, 0xFFFF},
        {"11111111111111111b", number_word::too_big, 0},
    };
    for (auto& c : cases) {
        // Cleared for each word, so a value left from the case before cannot satisfy this one.
        uint16_t v = 0;
        EXPECT_EQ(read_number_word(c.word, v), c.kind) << c.word;
        // The value is checked only where a number was read; the zeros beside the other kinds are
        // fillers.
        if (c.kind == number_word::value) { EXPECT_EQ(v, c.value) << c.word; }
    }
}

// $, forward references in bytes and words, and the directives.
TEST(Expressions, ForwardReferencesAndDirectives) {
    temp_folder folder;
    // $ is the address where its own statement begins: after org 100h and a nop, dw $ stores 0101h
    // and the jmp at 0103h jumps to itself. The org adds no padding bytes to the code. Names may
    // be used before they are defined: with later equ 5, later+1 is 6, later*2 is 10 and -later is
    // FBh as a byte. rst puts its number in bits 3 to 5 of C7h, so 3 gives DFh and 7 gives FFh.
    // Byte operands accept -256..255 and keep the low byte, so -256 becomes 00.
    struct {
        const char* source;
        std::vector<uint8_t> code;
    } cases[] = {
        {"org 100h\nnop\ndw $\njmp $", bytes({0x00, 0x01, 0x01, 0xC3, 0x03, 0x01})},
        {"mvi a,later+1\nlxi h,later*2\nadi -later\nlater equ 5", bytes({0x3E, 6, 0x21, 10, 0, 0xC6, 0xFB})},
        {"lxi h,tab+2\ntab: dw tab, high tab, low tab", bytes({0x21, 5, 0, 3, 0, 0, 0, 3, 0})},
        {"db 'ab', 0dh, 'c'+1, -1, 255, -256", bytes({'a', 'b', 0x0D, 'd', 0xFF, 0xFF, 0x00})},
        {"db 'Пр', ''''", bytes({0x8F, 0xE0, 0x27})},
        // CP866 source: its first string is no UTF-8, so a later one that
        // happens to be ("рад", E0 A0 A4) keeps its bytes too
        {"db '\x8F\xE0'\ndb '\xE0\xA0\xA4'", bytes({0x8F, 0xE0, 0xE0, 0xA0, 0xA4})},
        {"ds 3\ndb 1\nsize equ 2\nds size*2", bytes({0, 0, 0, 1, 0, 0, 0, 0})},
        {"n: equ 3\nrst n\nrst n+4", bytes({0xDF, 0xFF})},
        {"org 10h\nx equ $\ndw x", bytes({0x10, 0x00})},
        {"nop\nend\nthis is not read ((", bytes({0x00})},
        {"start: nop\nend start\nnop", bytes({0x00})},
        {"mvi b,-1 mvi c,-256 mvi d,0ff00h", bytes({0x06, 0xFF, 0x0E, 0x00, 0x16, 0x00})},
        {"mov a,b, mvi a,(1) ,nop", bytes({0x78, 0x3E, 1, 0x00})},
        {"jmp (x)\njmp +x\nx: lxi h,((x))", bytes({0xC3, 6, 0, 0xC3, 6, 0, 0x21, 6, 0})},
        // a comma left at the end of a list leaves the next label alone
        {"db 1,\nx: jmp x", bytes({0x01, 0xC3, 1, 0})},
        {"dw 1,\nk equ 2\ndb k,\n3, ; c\ny : nop", bytes({1, 0, 2, 3, 0x00})},
    };
    for (auto& c : cases) {
        // Each source is a pass of its own: x is a label in one case and a constant in another,
        // and neither clashes.
        auto r = assemble_text(c.source);
        EXPECT_EQ(r.ok, 1) << c.source << "\n" << r.output;
        // The whole code is compared, so for sources with END a single byte from the text after it
        // would fail the case.
        EXPECT_EQ(r.code, c.code) << c.source;
    }
}

// Every error with the line it names.
TEST(Expressions, ErrorsWithTheirLines) {
    temp_folder folder;
    const std::string U3 = "\nОшибка в строке N %d \nнеизвестный идентификатор '%s'\n";
    struct {
        std::string source;
        std::string output;
    } cases[] = {
        {"nop\ndw 1/0", "Ошибка в строке 2\nделение на ноль в выражении\n"},
        {"nop\ndw 1 mod z\nz equ 0", "Ошибка в строке 2\nделение на ноль в выражении\n"},
        {"nop\nlxi h,70000", "Ошибка в строке 2\nчисло '70000' больше 65535\n"},
        {"nop\n70000", "Ошибка в строке 2\nчисло '70000' больше 65535\n"},
        {"nop\nmvi a,300", "Ошибка в строке 2\nкоманда mvi: значение 012Ch не помещается в байт (-256..255)\n"},
        {"nop\nmvi a,-257", "Ошибка в строке 2\nкоманда mvi: значение FEFFh не помещается в байт (-256..255)\n"},
        {"mvi a,big\nnop\nbig equ 256",
         "Ошибка в строке 1\nкоманда mvi: значение 0100h не помещается в байт (-256..255)\n"},
        {"nop\ndb 1,2,300", "Ошибка в строке 2\nдиректива DB: значение 012Ch не помещается в байт (-256..255)\n"},
        {"nop\ndw (1+2", "Ошибка в строке 2\nв выражении нет закрывающей скобки ')'\n"},
        // nesting is bounded, so that a hostile source cannot exhaust the stack
        {"nop\ndw " + std::string(65, '(') + "1" + std::string(65, ')'),
         "Ошибка в строке 2\nвыражение слишком сложное: больше 64 вложенных скобок и знаков\n"},
        {"nop\ndb " + std::string(100000, '-') + "1",
         "Ошибка в строке 2\nвыражение слишком сложное: больше 64 вложенных скобок и знаков\n"},
        {"dw 1+\nnop", "Ошибка в строке 2\nошибка в выражении: 'nop'\n"},
        {"nop\nmvi a,1+", "Ошибка в строке 2\nошибка в выражении: ''\n"},
        {"nop\ndw 'abc'", "Ошибка в строке 2\nстрока 'abc' длиннее двух символов: числом она быть не может\n"},
        {"nop\ndw ''", "Ошибка в строке 2\nпустая строка '' не может быть числом\n"},
        {"nop\ndb 'abc\nnop", "Ошибка в строке 2\nстрока не закрыта: нет второй кавычки в этой строке\n"},
        {"nop\ndb '€'", "Ошибка в строке 2\nсимвола U+20AC нет в кодовой таблице 866\n"},
        {"nop\nrst x\nx equ 1", "Ошибка в строке 2\nпараметр команды 'rst' есть число [0..7]\n"},
        {"nop\norg x\nx equ 1", "Ошибка в строке 2\nдиректива ORG: значение 'x' должно быть известно здесь\n"},
        {"nop\nds x+1\nx: nop", "Ошибка в строке 2\nдиректива DS: значение 'x' должно быть известно здесь\n"},
        {"nop\ny equ x\nx equ 1", "Ошибка в строке 2\nдиректива EQU: значение 'x' должно быть известно здесь\n"},
        {"nop\nmvi a,1\ndw x+1", "\nОшибка в строке N 3 \nнеизвестный идентификатор 'x'\n"},
        {"nop\nend nowhere", "\nОшибка в строке N 2 \nнеизвестный идентификатор 'nowhere'\n"},
        {"nop\nds b", "Ошибка в строке N 2 \nнеправильный параметр: 'b' директивы DS \nпараметром может быть число\n"},
        {"nop\ndw nop", "Ошибка в строке 2\nнет операнда у директивы DW\n"},  // nop begins the next statement
        {"nop\nx equ a",
         "Ошибка в строке N 2 \nнеправильный параметр: 'a' директивы EQU \nпараметром может быть число\n"},
        {"nop\nequ 5", "Ошибка в строке 2\nу директивы EQU нет имени\n"},
        {"nop\n+nop", "Ошибка в строке 2\nлишний знак '+'\n"},
        {"nop\n'ab'", "Ошибка в строке 2\nлишний знак '''\n"},  // a string: the quote it opens with
        {"nop\n\"ab\"", "Ошибка в строке 2\nлишний знак '\"'\n"},
        // names that are words of the language
        {"nop\na: nop", "Ошибка в строке 2\nимя 'a' нельзя дать метке или константе: это регистр\n"},
        {"nop\nPSW equ 1", "Ошибка в строке 2\nимя 'psw' нельзя дать метке или константе: это регистр\n"},
        {"nop\nmov: nop", "Ошибка в строке 2\nимя 'mov' нельзя дать метке или константе: это команда\n"},
        {"nop\norg: nop", "Ошибка в строке 2\nимя 'org' нельзя дать метке или константе: это директива\n"},
        {"nop\nend: nop", "Ошибка в строке 2\nимя 'end' нельзя дать метке или константе: это директива\n"},
        {"nop\nand: nop", "Ошибка в строке 2\nимя 'and' нельзя дать метке или константе: это оператор\n"},
        {"nop\nhigh equ 1", "Ошибка в строке 2\nимя 'high' нельзя дать метке или константе: это оператор\n"},
        // a name defined twice, as label or constant
        {"x: nop\nx equ 1", "\nОшибка в строке 2\n   метка [ x ] уже была описана в строке 1.\n"},
        {"x equ 1\nX: nop", "\nОшибка в строке 2\n   метка [ x ] уже была описана в строке 1.\n"},
        // an operand missing at the end of the file is its instruction's error
        {"mvi a,1\r\njmp\r\n", "Ошибка в строке 2\nнет операнда у команды jmp\n"},
        {"mvi a,1\njmp", "Ошибка в строке 2\nнет операнда у команды jmp\n"},
        {"nop\nmov a,\n\n", "Ошибка в строке 2\nнет операнда у команды mov\n"},
    };
    // The source strings are std::string because two of them are built by repetition: 65 brackets,
    // one over the limit of 64, and 100000 minus signs.
    for (auto& c : cases) {
        auto r = assemble_text(c.source);
        EXPECT_EQ(r.ok, 0) << c.source;
        // The output is exactly one message, so the pass has to stop at its first error and add
        // nothing after it.
        EXPECT_EQ(r.output, c.output) << c.source;
    }
}

// A label used only inside an expression counts as used; constants draw no
// never-used warning.
TEST(Expressions, UseInAnExpressionIsAUse) {
    temp_folder folder;
    auto r = assemble_text("k equ 3\ntab: db 1\nlxi h,tab+1\nunused: nop\n");
    // A never-used label is only a warning, so the pass still succeeds.
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.output, "\nПредупреждение к строке N 4 \n метка [ unused ] ни разу не использовалась \n");
}
