/*
 * Emits operand values and DB bytes, and later patches those that could not be computed at once.
 * put_value writes a known value immediately, or appends FFh placeholders and queues the
 * expression in ctx.pending_values. resolve_pending_values then evaluates that queue against
 * ctx.symbols and overwrites the placeholders. It must therefore run after the last definition, on
 * the image the recorded offsets refer to.
 */
#include "asm/value_operands.h"

#include <cstdio>

#include "asm/asm_context.h"
#include "asm/messages.h"

namespace {

// mnemonic: the instruction's, or empty for DB.
int byte_out_of_range(asm_context& ctx, line_number line, const std::string& mnemonic, uint16_t v) {
    // Five characters and the NUL, such as 0100h for 256, fit in these 8 bytes.
    char value[8];
    std::snprintf(value, sizeof value, "%04Xh", unsigned(v));
    if (mnemonic.empty()) say<msg::db_byte_out_of_range>(ctx.out(), line, value);
    else say<msg::byte_out_of_range>(ctx.out(), line, mnemonic, value);
    return 0;
}

}  // namespace

void say_unknown_name(asm_context& ctx, line_number line, const std::string& name) {
    say<msg::unknown_identifier>(ctx.out(), line, name);
}

int put_value(asm_context& ctx, code_buffer& out, const parsed_operand& op, int width, const std::string& what) {
    if (op.known) {
        if (width == 1) {
            if (!fits_byte(op.value)) return byte_out_of_range(ctx, ctx.item_line, what, op.value);
            return put_byte(out, ctx, uint8_t(op.value));
        }
        return put_byte(out, ctx, uint8_t(op.value)) && put_byte(out, ctx, uint8_t(op.value >> 8));
    }
    // Queued before the placeholders are appended, so the recorded offset is that of the first
    // one. The line is kept because the message may come much later.
    ctx.pending_values.push_back({op.expr, out.L, uint8_t(width), ctx.item_line, what});
    if (!put_byte(out, ctx, 0xFF)) return 0;
    return width == 1 || put_byte(out, ctx, 0xFF);
}

int resolve_pending_values(asm_context& ctx, uint8_t* code_image) {
    for (const pending_value& p : ctx.pending_values) {
        eval_result r =
            evaluate(p.expr, [&](const std::string& name, uint16_t& v) { return ctx.symbols.use(name, v); });
        if (r.status == eval_status::unknown_name) {
            say_unknown_name(ctx, p.line, p.expr.names[size_t(r.unknown)]);
            return 0;
        }
        if (r.status == eval_status::divide_by_zero) {
            say<msg::divide_by_zero>(ctx.out(), p.line);
            return 0;
        }
        if (p.width == 1) {
            if (!fits_byte(r.value)) return byte_out_of_range(ctx, p.line, p.mnemonic, r.value);
            code_image[p.offset] = uint8_t(r.value);
        } else {
            // Same byte order as put_value: 1234h is stored as 34h, then 12h.
            code_image[p.offset] = uint8_t(r.value);
            code_image[p.offset + 1] = uint8_t(r.value >> 8);
        }
    }
    return 1;
}
