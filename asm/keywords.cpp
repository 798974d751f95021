/*
 * Maps keyword words to their enum values and back to capitals through one table whose row number
 * is the enum value.
 */
#include "asm/keywords.h"

namespace {

struct keyword_text {
    const char* lower;
    const char* upper;
};

// In enum order.
constexpr keyword_text kWords[] = {
    {"dw", "DW"},   {"ds", "DS"},   {"equ", "EQU"}, {"end", "END"}, {"high", "HIGH"}, {"low", "LOW"}, {"mod", "MOD"},
    {"shl", "SHL"}, {"shr", "SHR"}, {"not", "NOT"}, {"and", "AND"}, {"or", "OR"},     {"xor", "XOR"},
};

}  // namespace

int find_keyword(std::string_view word) {
    // The shortest words have two letters and the longest, "high", four.
    if (word.size() < 2 || word.size() > 4) return -1;
    for (int k = 0; k < int(sizeof kWords / sizeof kWords[0]); ++k)
        if (word == kWords[k].lower) return k;
    return -1;
}

const char* keyword_name(int kw) { return kWords[kw].upper; }
