// The pass's output: the code image with its length L and the line table
// with its count N, written only through these checked steps.
#pragma once

#include <cstdint>

#include "asm/assembler.h"

class asm_context;

struct code_buffer {
    line_entry* table;
    uint8_t* code;
    uint16_t& N;
    uint16_t& L;
};

// Records the line entry of an instruction (current line, L); 0 after its
// message when the table is full.
int add_entry(code_buffer& out, asm_context& ctx);
// Appends one byte; 0 after its message when the image is full.
int put_byte(code_buffer& out, asm_context& ctx, uint8_t byte);
// Appends count zero bytes; 0 after its message when they do not fit.
int put_zeros(code_buffer& out, asm_context& ctx, uint16_t count);
