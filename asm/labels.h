// Label definitions and uses over the two lists of the context, and their
// resolution once the source has been read.
#pragma once

#include <cstdint>

#include "asm/code_buffer.h"

class asm_context;

// A statement began with an identifier (the current word): it must be
// followed by ':' and be new. 1, or 0 after the message.
int define_label(asm_context& ctx, code_buffer& out);
// The current word is a 16-bit operand: records its use at offset L (the
// caller then writes the placeholder bytes). 1, or 0 after the message.
int use_label(asm_context& ctx, code_buffer& out);
// Patches every use with its label's value and warns about unused labels.
int resolve_references(asm_context& ctx, uint8_t* code_image);
