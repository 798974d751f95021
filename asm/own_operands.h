// Instructions and directives that read their operands themselves.
#pragma once

#include <cstdint>

class asm_context;
struct mnemonic_entry;
struct item;

// Each gives 1, or 0 after printing its message. The instruction forms take
// their base opcode and name from the mnemonic set's entry.
int encode_ldax(asm_context& ctx, const mnemonic_entry& in);
int encode_stax(asm_context& ctx, const mnemonic_entry& in);
int encode_lxi(asm_context& ctx, const mnemonic_entry& in);
int encode_mov(asm_context& ctx, const mnemonic_entry& in);
int encode_mvi(asm_context& ctx, const mnemonic_entry& in);
int encode_stack_pair(asm_context& ctx, const mnemonic_entry& in);
int encode_rst(asm_context& ctx, const mnemonic_entry& in);
int encode_org(asm_context& ctx);
int encode_db(asm_context& ctx);
int encode_dw(asm_context& ctx);
int encode_ds(asm_context& ctx);
int encode_end(asm_context& ctx, const item& end);
// The value of an EQU; 1, or 0 after the message.
int read_equ_value(asm_context& ctx, uint16_t& value);
