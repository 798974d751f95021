// The assembly pass: source items in, code image and line table out.
#pragma once

#include <cstdint>

class asm_context;

// One instruction of the line table (and one record of the debug file):
// its source line and the offset of its first byte in the code image.
struct line_entry {
    uint16_t line;
    uint16_t offset;
};

// The debug file's 16-bit line field: a line past it is stored as 65 535
// (a wrapped number would point at another line).
constexpr uint16_t debug_file_line(long long line) { return line < 0 ? 0 : line > 65535 ? 65535 : uint16_t(line); }

constexpr int code_image_size = 65535;  // bytes of the code image
constexpr int line_table_size = 16383;  // entries of the line table

// Assembles the whole source of ctx into code_image[0..L) and
// line_table[0..N), resolving label uses at the end. Gives 1 on success and 0
// after the first error (its message already printed to ctx.out()).
int assemble(line_entry* line_table, uint8_t* code_image, uint16_t& N, uint16_t& L, asm_context& ctx);
