#include "asm/own_operands.h"

#include "asm/asm_context.h"
#include "asm/instruction_table.h"
#include "asm/messages.h"
#include "asm/operands.h"

namespace {

// Reads one item; false when the reader has failed (its message printed).
bool read(asm_context& ctx, item& it) {
    if (ctx.failed()) return false;
    it = next_item(ctx);
    return !ctx.failed();
}

int one_byte(asm_context& ctx, code_buffer& out, int opcode) {
    return add_entry(out, ctx) && put_byte(out, ctx, uint8_t(opcode));
}

// Pair code 0 or 1 for B or D (the pairs ldax and stax take); -1 otherwise.
int b_or_d(const item& it) {
    int p = pair_code(it, reg_sp);
    return p == 0 || p == 1 ? p : -1;
}

}  // namespace

// ldax B 0A, D 1A
int encode_ldax(asm_context& ctx, code_buffer& out, const instruction& in) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_register) {
        say<msg::ldax_register_expected>(ctx.out(), ctx.line(), ctx.token_text());
        return 0;
    }
    int p = b_or_d(it);
    if (p < 0) {
        say<msg::ldax_pair_expected>(ctx.out(), ctx.line(), ctx.token_text());
        return 0;
    }
    return one_byte(ctx, out, in.opcode + 16 * p);
}

// stax B 02, D 12
int encode_stax(asm_context& ctx, code_buffer& out, const instruction& in) {
    item it;
    if (!read(ctx, it)) return 0;
    int p = b_or_d(it);
    if (p < 0) {
        say<msg::stax_pair_expected>(ctx.out(), ctx.line());
        return 0;
    }
    return one_byte(ctx, out, in.opcode + 16 * p);
}

// lxi p,nn: 01 + 16p, low byte, high byte
int encode_lxi(asm_context& ctx, code_buffer& out, const instruction& in) {
    item it;
    if (!read(ctx, it)) return 0;
    int p = pair_code(it, reg_sp);
    if (p < 0) {
        say<msg::lxi_pair_expected>(ctx.out(), ctx.line(), ctx.token_text());
        return 0;
    }
    return emit_address_operand(ctx, out, uint8_t(in.opcode + 16 * p), in.name);
}

// mov d,s: 01dddsss
int encode_mov(asm_context& ctx, code_buffer& out, const instruction& in) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_register || it.value > reg_a) {
        say<msg::mov_syntax>(ctx.out(), ctx.line());
        return 0;
    }
    return emit_register_operand(ctx, out, uint8_t(in.opcode + 8 * it.value), 0, in.name);
}

// mvi r,n: 00rrr110, value low byte
int encode_mvi(asm_context& ctx, code_buffer& out, const instruction& in) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_register) {
        say<msg::mvi_register_expected>(ctx.out(), ctx.line());
        return 0;
    }
    if (it.value > reg_a) {
        say<msg::mvi_wrong_register>(ctx.out(), ctx.line());
        return 0;
    }
    bool wrong_kind = false;
    if (emit_byte_operand(ctx, out, uint8_t(in.opcode + 8 * it.value), in.name, wrong_kind)) return 1;
    if (wrong_kind) {
        if (it.value == reg_l || it.value == reg_m)
            say<msg::mvi_byte_expected_after_l_m>(ctx.out(), ctx.line());
        else
            say<msg::mvi_byte_expected>(ctx.out(), ctx.line());
    }
    return 0;
}

// pop C1 + 16p, push C5 + 16p (p: B D H PSW)
int encode_stack_pair(asm_context& ctx, code_buffer& out, const instruction& in) {
    item it;
    if (!read(ctx, it)) return 0;
    int p = pair_code(it, reg_psw);
    if (p < 0) {
        say<msg::stack_pair_expected>(ctx.out(), ctx.line(), in.name);
        return 0;
    }
    return one_byte(ctx, out, in.opcode + 16 * p);
}

// rst n: 11nnn111
int encode_rst(asm_context& ctx, code_buffer& out, const instruction& in) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_number || it.value > 7) {
        say<msg::rst_number_expected>(ctx.out(), ctx.line());
        return 0;
    }
    return one_byte(ctx, out, in.opcode + 8 * it.value);
}

// The first non-zero ORG sets the origin; a later one reserves n zero bytes.
int encode_org(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_number) {
        say<msg::org_operand_expected>(ctx.out(), ctx.line(), ctx.token_text());
        return 0;
    }
    if (ctx.origin == 0) {
        ctx.origin = uint16_t(it.value);
        return 1;
    }
    say<msg::org_repeated>(ctx.out(), ctx.line());
    return put_zeros(out, ctx, uint16_t(it.value));
}

// db n: one value, its low byte
int encode_db(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_number) {
        say<msg::db_operand_expected>(ctx.out(), ctx.line(), ctx.token_text());
        return 0;
    }
    return put_byte(out, ctx, uint8_t(it.value));
}
