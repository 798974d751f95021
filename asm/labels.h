// Label definitions and uses over the two lists of the context, and their
// resolution once the source has been read.
#pragma once

#include <cstdint>
#include <string>

#include "asm/code_buffer.h"
#include "asm/line_number.h"

class asm_context;

struct item;

// A statement began with the identifier name: a label (name followed by
// ':') or a constant (name, with or without ':', followed by EQU). The name
// must be new. 1, or 0 after the message.
int define_label(asm_context& ctx, code_buffer& out, const item& name);
// The lower-case name is a 16-bit operand on line: records its use at
// offset L (the caller then writes the placeholder bytes). 1, or 0 after the
// message.
int use_label(asm_context& ctx, code_buffer& out, const std::string& name, line_number line);
// Patches every use with its label's value and warns about unused labels.
int resolve_references(asm_context& ctx, uint8_t* code_image);
