// Instructions and directives that read their operands themselves.
#pragma once

#include <cstdint>

#include "asm/code_buffer.h"

class asm_context;
struct instruction;
struct item;

// Each gives 1, or 0 after printing its message. The instruction forms take
// their base opcode and name from the instruction table's entry.
int encode_ldax(asm_context& ctx, code_buffer& out, const instruction& in);
int encode_stax(asm_context& ctx, code_buffer& out, const instruction& in);
int encode_lxi(asm_context& ctx, code_buffer& out, const instruction& in);
int encode_mov(asm_context& ctx, code_buffer& out, const instruction& in);
int encode_mvi(asm_context& ctx, code_buffer& out, const instruction& in);
int encode_stack_pair(asm_context& ctx, code_buffer& out, const instruction& in);
int encode_rst(asm_context& ctx, code_buffer& out, const instruction& in);
int encode_org(asm_context& ctx, code_buffer& out);
int encode_db(asm_context& ctx, code_buffer& out);
int encode_dw(asm_context& ctx, code_buffer& out);
int encode_ds(asm_context& ctx, code_buffer& out);
int encode_end(asm_context& ctx, const item& end);
// The value of an EQU; 1, or 0 after the message.
int read_equ_value(asm_context& ctx, uint16_t& value);
