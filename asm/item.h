// One classified item of the source, with the line it stands on and its
// text for messages.
#pragma once

#include <string>

#include "asm/line_number.h"

enum item_kind {
    item_end,
    item_mark,      // value: token code (':' ';' or an operator mark)
    item_number,    // value: the number
    item_mnemonic,  // value: index in instruction_table, -1 for the empty last word
    item_register,  // value: reg_id
    item_identifier,
    item_keyword,      // value: keyword
    item_string,       // text: the bytes between the quotes
    item_bad_number,   // a number word above 65535
    item_open_string,  // a string without its closing quote
};

struct item {
    item_kind kind;
    int value = 0;
    line_number line = 0;
    std::string text = {};  // the word in lower case (a mark: the last word read)
    std::string name = {};  // an identifier as written
};
