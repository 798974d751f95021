// Writing the value of an expression into the code image: at once when it is
// known, else as placeholder bytes filled in once the source has been read.
#pragma once

#include <cstdint>
#include <string>

#include "asm/code_buffer.h"
#include "asm/expression_parser.h"

class asm_context;

// Appends the operand's low byte (width 1, range-checked) or its word, low
// byte first (width 2). mnemonic names the instruction in the range
// message (empty for DB). 1, or 0 after the message.
int put_value(asm_context& ctx, code_buffer& out, const parsed_operand& op, int width, const std::string& mnemonic);
// Fills in every value left open; stops at the first name without a value,
// a division by zero or a byte out of range. 1, or 0 after the message.
int resolve_pending_values(asm_context& ctx, uint8_t* code_image);
// The message for a name used but never defined.
void say_unknown_name(asm_context& ctx, line_number line, const std::string& name);
