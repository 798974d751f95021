// The first stage of the pass: the source's tokens as classified items
// (mnemonic, register, keyword, number, name, mark, string), comments
// skipped, with up to two items of lookahead.
#pragma once

#include "asm/item.h"

class asm_context;

// The next item (the one looked at first, if any); a word is folded to lower
// case. Sets the context's item position to the item's.
item next_item(asm_context& ctx);
// The item that next_item will give, read ahead without taking it.
const item& peek_item(asm_context& ctx);
// The item after that one, read ahead as well.
const item& peek_second_item(asm_context& ctx);
// The item is the mark c.
inline bool is_mark(const item& it, int c) { return it.kind == item_mark && it.value == c; }
// Takes the commas that may stand before an operand.
void skip_commas(asm_context& ctx);
// Pair code 0..3 of a register item (B D H, fourth as 3), or -1.
int pair_code(const item& it, int fourth);
