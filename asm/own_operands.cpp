#include "asm/own_operands.h"

#include "asm/asm_context.h"
#include "asm/instruction_table.h"
#include "asm/messages.h"
#include "asm/operands.h"

namespace {

const char* text(asm_context& ctx) { return ctx.token_text().data(); }

// Reads one item; false when the reader has failed (its message printed).
bool read(asm_context& ctx, item& it) {
    if (ctx.failed()) return false;
    it = next_item(ctx);
    return !ctx.failed();
}

bool is_reg(const item& it, int r) { return it.kind == item_register && it.value == r; }

// Pair code 0..3 for B D H and, as the fourth, SP or PSW; -1 otherwise.
int pair_code(const item& it, int fourth) {
    if (it.kind != item_register) return -1;
    if (it.value == reg_b) return 0;
    if (it.value == reg_d) return 1;
    if (it.value == reg_h) return 2;
    if (it.value == fourth) return 3;
    return -1;
}

int one_byte(asm_context& ctx, code_buffer& out, int opcode) {
    return add_entry(out, ctx) && put_byte(out, ctx, uint8_t(opcode));
}

}  // namespace

// ldax B 0A, D 1A
int encode_ldax(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_register) {
        say(ctx.out(), "Ошибка в строке %d\n(команда ldax) параметр '%s'\n разрешены параметры :( B и D)\n",
            ctx.line(), text(ctx));
        return 0;
    }
    if (it.value != reg_b && it.value != reg_d) {
        say(ctx.out(),
            "Ошибка в строке %d\n(команда ldax) параметр '%s'\n разрешены параметры : ( B и D )\n",
            ctx.line(), text(ctx));
        return 0;
    }
    return one_byte(ctx, out, it.value == reg_b ? 0x0A : 0x1A);
}

// stax B 02, D 12
int encode_stax(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (!is_reg(it, reg_b) && !is_reg(it, reg_d)) {
        say(ctx.out(), "Ошибка в строке %d\nпараметры команды  'stax' : ( B, D )\n", ctx.line());
        return 0;
    }
    return one_byte(ctx, out, it.value == reg_b ? 0x02 : 0x12);
}

// lxi p,nn: 01 + 16p, low byte, high byte
int encode_lxi(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    int p = pair_code(it, reg_sp);
    if (p < 0) {
        say(ctx.out(),
            "Ошибка в строке %d\n(команда lxi) параметр '%s'\n разрешены параметры :\n ( B, D, H, SP )\n",
            ctx.line(), text(ctx));
        return 0;
    }
    return emit_address_operand(ctx, out, uint8_t(0x01 + 16 * p), "lxi");
}

// mov d,s: 01dddsss
int encode_mov(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_register || it.value > reg_a) {
        say(ctx.out(), "Ошибка в строке %d\nнеправильный синтаксис команды 'mov'\n", ctx.line());
        return 0;
    }
    return emit_register_operand(ctx, out, uint8_t(0x40 + 8 * it.value), 0, "mov");
}

// mvi r,n: 00rrr110, value low byte
int encode_mvi(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_register) {
        say(ctx.out(), "Ошибка в строке %d\nпервый параметр команды 'mvi' может быть:\n(A, B, C, D, E, H, L, M)\n",
            ctx.line());
        return 0;
    }
    if (it.value > reg_a) {
        say(ctx.out(), "Ошибка в строке %d\nпервый параметр команды 'mvi':\n(A, B, C, D, E, H, L, M)\n",
            ctx.line());
        return 0;
    }
    bool wrong_kind = false;
    if (emit_byte_operand(ctx, out, uint8_t(0x06 + 8 * it.value), "mvi", wrong_kind)) return 1;
    if (wrong_kind) {
        if (it.value == reg_l || it.value == reg_m)
            say(ctx.out(), "Ошибка в строке %d\n второй параметр команды 'mvi' число (байт)\n", ctx.line());
        else
            say(ctx.out(), "Ошибка в строке %d\nвторой параметр команды 'mvi' число (байт)\n", ctx.line());
    }
    return 0;
}

// pop C1 + 16p, push C5 + 16p (p: B D H PSW)
int encode_pop_push(asm_context& ctx, code_buffer& out, bool push) {
    item it;
    if (!read(ctx, it)) return 0;
    int p = pair_code(it, reg_psw);
    if (p < 0) {
        say(ctx.out(), "Ошибка в строке %d\nкоманда '%s' имеет параметры:\n(B, D, H, PSW)\n", ctx.line(),
            push ? "push" : "pop");
        return 0;
    }
    return one_byte(ctx, out, (push ? 0xC5 : 0xC1) + 16 * p);
}

// rst n: 11nnn111
int encode_rst(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_number || it.value > 7) {
        say(ctx.out(), "Ошибка в строке %d\nпараметр команды 'rst' есть число [0..7]\n", ctx.line());
        return 0;
    }
    return one_byte(ctx, out, 0xC7 + 8 * it.value);
}

// The first non-zero ORG sets the origin; a later one reserves n zero bytes.
int encode_org(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_number) {
        say(ctx.out(),
            "Ошибка в строке N %d \nнеправильный параметр: '%s' директивы ORG \nпараметром может быть "
            "адрес (2 байта)\n",
            ctx.line(), text(ctx));
        return 0;
    }
    if (ctx.origin == 0) {
        ctx.origin = uint16_t(it.value);
        return 1;
    }
    say(ctx.out(), "Предупреждение к строке N %d \nповторная директива ORG резервирует место.\n", ctx.line());
    return put_zeros(out, ctx, uint16_t(it.value));
}

// db n: one value, its low byte
int encode_db(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_number) {
        say(ctx.out(),
            "Ошибка в строке N %d \nнеправильный параметр: '%s' директивы DB \nпараметром может быть "
            "число\n",
            ctx.line(), text(ctx));
        return 0;
    }
    return put_byte(out, ctx, uint8_t(it.value));
}
