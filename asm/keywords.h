// Words of the language beyond the instruction table: the directives DW, DS,
// EQU and END and the operator words of expressions. None can be a name.
#pragma once

#include <string_view>

enum keyword {
    kw_dw,
    kw_ds,
    kw_equ,
    kw_end,
    kw_high,
    kw_low,
    kw_mod,
    kw_shl,
    kw_shr,
    kw_not,
    kw_and,
    kw_or,
    kw_xor,
};

// The keyword of a lower-case word, or -1.
int find_keyword(std::string_view word);
// The keyword's text in capitals ("EQU"), for messages.
const char* keyword_name(int kw);
