// Classifying the source's words and reading the operands of each form.
#pragma once

#include <cstdint>
#include <string_view>

#include "asm/code_buffer.h"

class asm_context;

#include "asm/item.h"

// The next item (the one looked at first, if any); a word is folded to lower
// case. Sets the context's item line to the item's line.
item next_item(asm_context& ctx);
// The item that next_item will give, read ahead without taking it.
const item& peek_item(asm_context& ctx);
// The item after that one, read ahead as well.
const item& peek_second_item(asm_context& ctx);
// Pair code 0..3 of a register item (B D H, fourth as 3), or -1.
int pair_code(const item& it, int fourth);
// A number word (decimal, or with the suffix H, D, O, Q or B) up to 65535.
bool parse_number(std::string_view word, uint16_t& value);

// The next operand item, after the commas that may stand before it.
item operand_item(asm_context& ctx);

// Encoding forms: each reads its operand item, gives 1, or 0 after printing.
int emit_implied(asm_context& ctx, code_buffer& out, uint8_t opcode);
int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic);
int emit_address_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic);
// opcode = base + (register code << shift), for A B C D E H L M.
int emit_register_operand(asm_context& ctx, code_buffer& out, uint8_t base, int shift, const char* mnemonic);
// opcode = base + 16 p, for B D H SP.
int emit_pair_operand(asm_context& ctx, code_buffer& out, uint8_t base, const char* mnemonic);

// The item the form just read did not have the kind it needs (so mvi can
// add its own line to the byte operand's message).
int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic, bool& wrong_kind);
