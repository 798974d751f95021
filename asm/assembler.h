// The assembly pass: source items in, code image and line table out.
#pragma once

#include <cstdint>

#include "asm/program_image.h"

class asm_context;

// Assembles the whole source of ctx into its program image, resolves the
// label uses at the end, and copies the image to code_image[0..L) and the
// line table to line_table[0..N). Gives 1 on success and 0 after the first
// error (its message already printed to ctx.out()).
int assemble(line_entry* line_table, uint8_t* code_image, uint16_t& N, uint16_t& L, asm_context& ctx);
