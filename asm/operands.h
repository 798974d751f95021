// The encoding forms: each reads its operand items, checks them and places
// the instruction's bytes and line entry. Values that name something not yet
// defined are placed as FFh bytes and recorded in the label table.
#pragma once

#include <cstdint>
#include <string>

#include "asm/expression_parser.h"

class asm_context;

// The next operand item, after the commas that may stand before it.
item operand_item(asm_context& ctx);

// No operand follows where one must: the next item is the end of the
// source, or begins the next statement (a mnemonic or directive, a name
// with ':' or EQU). Prints "нет операнда" for what (an instruction, or a
// directive when directive is set) on the statement's line.
bool operand_missing(asm_context& ctx, const char* what, bool directive);

// Each gives 1, or 0 after printing.
int emit_implied(asm_context& ctx, uint8_t opcode);
int emit_byte_operand(asm_context& ctx, uint8_t opcode, const char* mnemonic);
int emit_address_operand(asm_context& ctx, uint8_t opcode, const char* mnemonic);
// opcode = base + (register code << shift), for A B C D E H L M.
int emit_register_operand(asm_context& ctx, uint8_t base, int shift, const char* mnemonic);
// opcode = base + 16 p, for B D H SP.
int emit_pair_operand(asm_context& ctx, uint8_t base, const char* mnemonic);
// The item the form just read did not have the kind it needs (so mvi can
// add its own line to the byte operand's message).
int emit_byte_operand(asm_context& ctx, uint8_t opcode, const char* mnemonic, bool& wrong_kind);

// The line a placed byte belongs to: an instruction's bytes belong to the
// instruction's own line, though its operands may stand on the lines after
// it; a DB or DW item's bytes to the line the item stands on.
enum class byte_owner { statement, item };

// The line entry of an instruction and one of its bytes.
int add_entry(asm_context& ctx);
int put_byte(asm_context& ctx, uint8_t byte, byte_owner owner);
// Places the operand's low byte (width 1, range-checked) or its word, low
// byte first (width 2). mnemonic names the instruction in the range
// message (empty for DB). 1, or 0 after the message.
int put_value(asm_context& ctx, const parsed_operand& op, int width, const std::string& mnemonic, byte_owner owner);
// The message of a byte out of range; 0.
int byte_out_of_range(const message_sink& out, source_pos at, const std::string& mnemonic, uint16_t value);
