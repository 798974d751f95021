/*
 * Appends to the code image and the line table, checking for room before each write and giving 0
 * with a message when there is none. An entry takes the current L as its offset, so it must be
 * added before the instruction's bytes. Image bytes also get their source line in the map.
 */
#include "asm/code_buffer.h"

#include <cstring>

#include "asm/asm_context.h"
#include "asm/messages.h"

namespace {

int image_full(asm_context& ctx) {
    say<msg::code_image_full>(ctx.out(), ctx.item_line, code_image_size);
    return 0;
}

}  // namespace

int add_entry(code_buffer& out, asm_context& ctx) {
    if (out.N >= line_table_size) {
        say<msg::too_many_instructions>(ctx.out(), ctx.item_line, line_table_size);
        return 0;
    }
    // The table keeps the 16-bit line of the debug file's format.
    out.table[out.N++] = line_entry{debug_file_line(ctx.item_line), out.L};
    return 1;
}

int put_byte(code_buffer& out, asm_context& ctx, uint8_t byte) {
    if (out.L >= code_image_size) return image_full(ctx);
    if (ctx.map.byte_line.size() <= out.L) ctx.map.byte_line.resize(size_t(out.L) + 1);
    ctx.map.byte_line[out.L] = ctx.item_line;
    out.code[out.L++] = byte;
    return 1;
}

int put_zeros(code_buffer& out, asm_context& ctx, uint16_t count) {
    // Subtracting in int avoids a 16-bit wrap: with L at 65 530, five zeros fit and six do not.
    if (count > code_image_size - out.L) return image_full(ctx);
    std::memset(out.code + out.L, 0, count);
    if (count > 0) ctx.map.gaps.push_back({out.L, count});
    ctx.map.byte_line.resize(size_t(out.L) + count, ctx.item_line);
    out.L = uint16_t(out.L + count);
    return 1;
}
