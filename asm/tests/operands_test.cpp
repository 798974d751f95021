/*
 * Checks what the assembler accepts as an operand and what it says when it refuses one. The number
 * parser and the lookups of mnemonics and registers are called directly. The other tests assemble
 * short sources with assemble_text and compare the result flag and the whole console text, so a
 * changed blank or line break in a message fails here. Errors go with a result of 0, warnings with
 * 1.
 */
#include <string>

#include <gtest/gtest.h>

#include "asm/mnemonics.h"
#include "asm/number_word.h"
#include "assemble_support.h"

using asmtest::assemble_text;
using asmtest::bytes;
using asmtest::temp_folder;

TEST(Operands, ParseNumber) {
    // A word with a closing h is hexadecimal, in either case of letters, and needs no leading
    // digit, so ffh is 255; without the h it is decimal. Refused are an h with no digits, hex
    // digits without the h (face, 12a), an h that is not last, the empty word, and values past 16
    // bits: 70000 exceeds 65535 and 12345h needs 17 bits.
    struct {
        const char* word;
        bool is_number;
        uint16_t value;
    } cases[] = {
        {"0", true, 0},           {"65535", true, 0xFFFF}, {"70000", false, 0}, {"0ffh", true, 255}, {"ffh", true, 255},
        {"0FFFFH", true, 0xFFFF}, {"12345h", false, 0},    {"0ah", true, 10},   {"h", false, 0},     {"face", false, 0},
        {"0fxh", false, 0},       {"12a", false, 0},       {"1h2", false, 0},   {"", false, 0},
    };
    for (auto& c : cases) {
        uint16_t v = 0;
        EXPECT_EQ(parse_number(c.word, v), c.is_number) << c.word;
        if (c.is_number) { EXPECT_EQ(v, c.value) << c.word; }
    }
}

TEST(Operands, MnemonicTableIsSortedAndComplete) {
    // The strict comparison rules out a name entered twice as well as disorder, and the next loop
    // finds each name at its own index. A lookup must match the whole word: mo is a mere prefix of
    // mov, and movx goes on past it.
    for (int i = 1; i < mnemonic_count; ++i) EXPECT_LT(std::string(mnemonic_table[i - 1].name), mnemonic_table[i].name);
    for (int i = 0; i < mnemonic_count; ++i) EXPECT_EQ(find_mnemonic(mnemonic_table[i].name), i);
    for (const char* w : {"a", "mo", "movx", "nopp", "zz", "b"}) EXPECT_EQ(find_mnemonic(w), -1) << w;
    // The order is the numbering find_register must give. The first eight follow the processor's
    // own three-bit register codes, b as 0 to a as 7; f, psw, pc and sp get numbers beyond that
    // field.
    const char* regs[] = {"b", "c", "d", "e", "h", "l", "m", "a", "f", "psw", "pc", "sp"};
    for (int r = 0; r < 12; ++r) EXPECT_EQ(find_register(regs[r]), r);
    EXPECT_EQ(find_register("ix"), -1);
}

// Every message of the pass, with its exact text and line.
TEST(Operands, Messages) {
    temp_folder folder;
    // Comes first when mvi gets a register as its second operand. The cases that use it expect a
    // second message after it, whose wording starts with a blank for l and m but not for a and h.
    const std::string B1b =
        "Ошибка в строке N 3 \nкоманда mvi параметр 'b'\n параметром может быть только число (байт)\n";
    struct {
        const char* source;
        int ok;
        std::string output;
    } cases[] = {
        // a name where a number may stand is an expression: x is defined nowhere
        {"nop\r\n\r\n adi x", 0, "\nОшибка в строке N 3 \nнеизвестный идентификатор 'x'\n"},
        {"nop\r\n\r\n in b", 0,
         "Ошибка в строке N 3 \nкоманда in параметр 'b'\n параметром может быть только число (байт)\n"},
        {"nop\r\n\r\n jmp a", 0,
         "Ошибка в строке N 3 \nнеправильный параметр: 'a' команды jmp \nпараметром может быть адрес (2 байт)\n"},
        {"nop\r\n\r\n call nop", 0, "Ошибка в строке 3\nнет операнда у команды call\n"},
        {"nop\r\n\r\n add:", 0, "Ошибка в строке 3\nимя 'add' нельзя дать метке или константе: это команда\n"},
        {"nop\r\n\r\n inr sp", 0,
         "Ошибка в строке N 3 \n(команда inr) параметр 'sp'\n разрешены параметры :\n ( A, B, C, D, E, H, L, M)\n"},
        {"nop\r\n\r\n mov a,PSW", 0,
         "Ошибка в строке N 3 \n(команда mov) параметр 'psw'\n разрешены параметры :\n ( A, B, C, D, E, H, L, M)\n"},
        {"nop\r\n\r\n inx psw", 0,
         "Ошибка в строке N 3 \n(команда inx) параметр 'psw'\n разрешены параметры ( B, D, H, SP )\n"},
        {"nop\r\n\r\n dad 5", 0,
         "Ошибка в строке N 3 \n(команда dad) параметр '5'\n разрешены параметры ( B, D, H, SP )\n"},
        {"nop\r\n\r\n ldax 5", 0, "Ошибка в строке 3\n(команда ldax) параметр '5'\n разрешены параметры :( B и D)\n"},
        {"nop\r\n\r\n ldax h", 0, "Ошибка в строке 3\n(команда ldax) параметр 'h'\n разрешены параметры : ( B и D )\n"},
        {"nop\r\n\r\n stax h", 0, "Ошибка в строке 3\nпараметры команды  'stax' : ( B, D )\n"},
        {"nop\r\n\r\n stax lbl", 0, "Ошибка в строке 3\nпараметры команды  'stax' : ( B, D )\n"},
        {"nop\r\n\r\n lxi a,5", 0,
         "Ошибка в строке 3\n(команда lxi) параметр 'a'\n разрешены параметры :\n ( B, D, H, SP )\n"},
        {"nop\r\n\r\n lxi h,c", 0,
         "Ошибка в строке N 3 \nнеправильный параметр: 'c' команды lxi \nпараметром может быть адрес (2 байт)\n"},
        {"nop\r\n\r\n mov sp,a", 0, "Ошибка в строке 3\nнеправильный синтаксис команды 'mov'\n"},
        {"nop\r\n\r\n mvi q,5", 0,
         "Ошибка в строке 3\nпервый параметр команды 'mvi' может быть:\n(A, B, C, D, E, H, L, M)\n"},
        {"nop\r\n\r\n mvi f,5", 0, "Ошибка в строке 3\nпервый параметр команды 'mvi':\n(A, B, C, D, E, H, L, M)\n"},
        {"nop\r\n\r\n mvi a,x", 0, "\nОшибка в строке N 3 \nнеизвестный идентификатор 'x'\n"},
        {"nop\r\n\r\n mvi h,x", 0, "\nОшибка в строке N 3 \nнеизвестный идентификатор 'x'\n"},
        {"nop\r\n\r\n mvi l,x", 0, "\nОшибка в строке N 3 \nнеизвестный идентификатор 'x'\n"},
        {"nop\r\n\r\n mvi m,x", 0, "\nОшибка в строке N 3 \nнеизвестный идентификатор 'x'\n"},
        {"nop\r\n\r\n mvi a,b", 0, B1b + "Ошибка в строке 3\nвторой параметр команды 'mvi' число (байт)\n"},
        {"nop\r\n\r\n mvi h,b", 0, B1b + "Ошибка в строке 3\nвторой параметр команды 'mvi' число (байт)\n"},
        {"nop\r\n\r\n mvi l,b", 0, B1b + "Ошибка в строке 3\n второй параметр команды 'mvi' число (байт)\n"},
        {"nop\r\n\r\n mvi m,b", 0, B1b + "Ошибка в строке 3\n второй параметр команды 'mvi' число (байт)\n"},
        {"nop\r\n\r\n pop sp", 0, "Ошибка в строке 3\nкоманда 'pop' имеет параметры:\n(B, D, H, PSW)\n"},
        {"nop\r\n\r\n push sp", 0, "Ошибка в строке 3\nкоманда 'push' имеет параметры:\n(B, D, H, PSW)\n"},
        {"nop\r\n\r\n rst 8", 0, "Ошибка в строке 3\nпараметр команды 'rst' есть число [0..7]\n"},
        {"nop\r\n\r\n rst x", 0, "Ошибка в строке 3\nпараметр команды 'rst' есть число [0..7]\n"},
        {"nop\r\n\r\n org x", 0, "Ошибка в строке 3\nдиректива ORG: значение 'x' должно быть известно здесь\n"},
        {"nop\r\n\r\n db x", 0, "\nОшибка в строке N 3 \nнеизвестный идентификатор 'x'\n"},
        {"org 100h\r\nnop\r\n org 2", 1, ""},  // ORG sets the address, forward or back
        {"nop\r\n\r\n 0FFh", 1,
         "Предупреждение к строке N 3 \nзапись: '0ffh'воспринимается как HEX-число...\n..игнорирую...работаю "
         "дальше...\n"},
        {"nop\r\n\r\n 5", 1, "Предупреждение к строке N 3 \nзапись: '5'\n..игнорирую...просто игнорирую...\n"},
        {"nop\r\n\r\n b", 1, "Предупреждение к строке N 3 \nзапись: 'b'\n..игнорирую...просто игнорирую...\n"},
        // a stray colon is named as itself, not as the word before it
        {"nop\r\n\r\n :", 1, "Предупреждение к строке N 3 \nзапись: ':'\n..игнорирую...просто игнорирую...\n"},
        {":", 1, "Предупреждение к строке N 1 \nзапись: ':'\n..игнорирую...просто игнорирую...\n"},
        {"nop\r\n\r\n Lop nop", 0, "Ошибка в строке 3\nнеизвестная команда : lop\n"},
        {"nop\r\n\r\n lop\r\n: jmp lop", 1, ""},  // free format: the colon may follow on the next line
        {"x: jmp x\r\n\r\n X:", 0, "\nОшибка в строке 3\n   метка [ x ] уже была описана в строке 1.\n"},
        {"nop\r\n\r\n jmp nowhere\r\n jmp elsewhere", 0,
         "\nОшибка в строке N 3 \nнеизвестный идентификатор 'nowhere'\n"},
        {"nop\r\n\r\n x: nop", 1, "\nПредупреждение к строке N 3 \n метка [ x ] ни разу не использовалась \n"},
        // an error on the last word of a line names that line
        {"nop\r\n\r\n mvi a,\r\nx\r\n", 0, "\nОшибка в строке N 4 \nнеизвестный идентификатор 'x'\n"},
        {"nop\r\n\r\n rst 9\r\nnop", 0, "Ошибка в строке 3\nпараметр команды 'rst' есть число [0..7]\n"},
    };
    for (auto& c : cases) {
        auto r = assemble_text(c.source);
        EXPECT_EQ(r.ok, c.ok) << c.source;
        EXPECT_EQ(r.output, c.output) << c.source;
    }
}

TEST(Operands, WarningsInOrderAndTheRunGoesOn) {
    temp_folder folder;
    // Without a comma the 2 is not part of the db list, so db gives the one byte 01 and the 2 is
    // skipped with a warning. Both labels stand at address 0, so jmp p2 becomes C3 00 00 and the
    // code is five bytes long. The warning about p1 comes last although its line is first, since a
    // label can be called unused when the whole source has been read, not before.
    auto r = assemble_text("p1: p2: nop\r\ndb 1 2\r\njmp p2\r\n");  // db 1,2 is a list now
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.code, bytes({0x00, 0x01, 0xC3, 0x00, 0x00}));
    EXPECT_EQ(r.output,
              "Предупреждение к строке N 2 \nзапись: '2'\n..игнорирую...просто игнорирую...\n"
              "\nПредупреждение к строке N 1 \n метка [ p1 ] ни разу не использовалась \n");
}

TEST(Operands, FirstUndefinedNameStopsWithoutUnusedWarnings) {
    temp_folder folder;
    auto r = assemble_text("unused: nop\r\njmp nowhere\r\njmp elsewhere\r\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.output, "\nОшибка в строке N 2 \nнеизвестный идентификатор 'nowhere'\n");
}
