// Classifying the source's words and reading the operands of each form.
#pragma once

#include <cstdint>
#include <string_view>

#include "asm/code_buffer.h"

class asm_context;

enum item_kind { item_end, item_mark, item_number, item_mnemonic, item_register, item_identifier };

// value: the mark's token code, the number, the mnemonic's index in
// instruction_table (-1 for the empty word), or the reg_id.
struct item {
    item_kind kind;
    int value;
};

// The next item; a word is folded to lower case in place first.
item next_item(asm_context& ctx);
// Pair code 0..3 of a register item (B D H, fourth as 3), or -1.
int pair_code(const item& it, int fourth);
// Decimal digits, or hexadecimal digits followed by 'h'; modulo 65536.
bool parse_number(std::string_view word, uint16_t& value);

// Encoding forms: each reads its operand item, gives 1, or 0 after printing.
int emit_implied(asm_context& ctx, code_buffer& out, uint8_t opcode);
int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic);
int emit_address_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic);
// opcode = base + (register code << shift), for A B C D E H L M.
int emit_register_operand(asm_context& ctx, code_buffer& out, uint8_t base, int shift,
                          const char* mnemonic);
// opcode = base + 16 p, for B D H SP.
int emit_pair_operand(asm_context& ctx, code_buffer& out, uint8_t base, const char* mnemonic);

// The item the form just read did not have the kind it needs (so mvi can
// add its own line to the byte operand's message).
int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic,
                      bool& wrong_kind);
