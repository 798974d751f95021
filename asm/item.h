// One classified item of the source, with where it stands and its text for
// messages.
#pragma once

#include <string>

#include "asm/line_number.h"
#include "asm/messages.h"

enum item_kind {
    item_end,
    item_mark,      // value: token code (':' or an operator mark)
    item_number,    // value: the number
    item_mnemonic,  // value: index in the mnemonic set, -1 for the empty last word
    item_register,  // value: reg_id
    item_identifier,
    item_keyword,      // value: keyword
    item_string,       // text: the bytes between the quotes; value: the quote
    item_bad_number,   // a number word above 65535
    item_open_string,  // a string without its closing quote
};

struct item {
    item_kind kind;
    int value = 0;
    line_number line = 0;
    long long column = 0;   // of its first character, from 1
    std::string text = {};  // the word in lower case (a mark: the last word read)
    std::string name = {};  // an identifier as written

    source_pos pos() const { return {line, column}; }
};
