#include "asm/own_operands.h"

#include "asm/asm_context.h"
#include "asm/instruction_table.h"
#include "asm/messages.h"
#include "asm/expression_parser.h"
#include "asm/language_messages.h"
#include "asm/operands.h"
#include "asm/source_text.h"
#include "asm/value_operands.h"

namespace {

// Reads one operand item; false when the reader has failed (its message printed).
bool read(asm_context& ctx, item& it) {
    if (ctx.failed()) return false;
    it = operand_item(ctx);
    return !ctx.failed();
}

const char* text(const item& it) { return it.text.c_str(); }

// A value a directive needs where it stands; 1, or 0 after the message.
int known_value(asm_context& ctx, const parsed_operand& op, const char* directive) {
    if (op.known) return 1;
    say(ctx.out(), language_text(msg_must_be_known), ctx.item_line, directive, op.unknown.c_str());
    return 0;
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
            it.line, text(it));
        return 0;
    }
    if (it.value != reg_b && it.value != reg_d) {
        say(ctx.out(),
            "Ошибка в строке %d\n(команда ldax) параметр '%s'\n разрешены параметры : ( B и D )\n",
            it.line, text(it));
        return 0;
    }
    return one_byte(ctx, out, it.value == reg_b ? 0x0A : 0x1A);
}

// stax B 02, D 12
int encode_stax(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (!is_reg(it, reg_b) && !is_reg(it, reg_d)) {
        say(ctx.out(), "Ошибка в строке %d\nпараметры команды  'stax' : ( B, D )\n", it.line);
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
            it.line, text(it));
        return 0;
    }
    return emit_address_operand(ctx, out, uint8_t(0x01 + 16 * p), "lxi");
}

// mov d,s: 01dddsss
int encode_mov(asm_context& ctx, code_buffer& out) {
    item it;
    if (!read(ctx, it)) return 0;
    if (it.kind != item_register || it.value > reg_a) {
        say(ctx.out(), "Ошибка в строке %d\nнеправильный синтаксис команды 'mov'\n", it.line);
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
            it.line);
        return 0;
    }
    if (it.value > reg_a) {
        say(ctx.out(), "Ошибка в строке %d\nпервый параметр команды 'mvi':\n(A, B, C, D, E, H, L, M)\n",
            it.line);
        return 0;
    }
    bool wrong_kind = false;
    if (emit_byte_operand(ctx, out, uint8_t(0x06 + 8 * it.value), "mvi", wrong_kind)) return 1;
    if (wrong_kind) {
        if (it.value == reg_l || it.value == reg_m)
            say(ctx.out(), "Ошибка в строке %d\n второй параметр команды 'mvi' число (байт)\n", ctx.item_line);
        else
            say(ctx.out(), "Ошибка в строке %d\nвторой параметр команды 'mvi' число (байт)\n", ctx.item_line);
    }
    return 0;
}

// pop C1 + 16p, push C5 + 16p (p: B D H PSW)
int encode_pop_push(asm_context& ctx, code_buffer& out, bool push) {
    item it;
    if (!read(ctx, it)) return 0;
    int p = pair_code(it, reg_psw);
    if (p < 0) {
        say(ctx.out(), "Ошибка в строке %d\nкоманда '%s' имеет параметры:\n(B, D, H, PSW)\n", it.line,
            push ? "push" : "pop");
        return 0;
    }
    return one_byte(ctx, out, (push ? 0xC5 : 0xC1) + 16 * p);
}

// rst n: 11nnn111
int encode_rst(asm_context& ctx, code_buffer& out) {
    if (ctx.failed()) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start || !op.known || op.value > 7) {
        say(ctx.out(), "Ошибка в строке %d\nпараметр команды 'rst' есть число [0..7]\n", ctx.item_line);
        return 0;
    }
    return one_byte(ctx, out, 0xC7 + 8 * op.value);
}

// The first non-zero ORG sets the origin; a later one reserves n zero bytes.
int encode_org(asm_context& ctx, code_buffer& out) {
    if (ctx.failed()) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say(ctx.out(),
            "Ошибка в строке N %d \nнеправильный параметр: '%s' директивы ORG \nпараметром может быть "
            "адрес (2 байта)\n",
            op.first.line, text(op.first));
        return 0;
    }
    if (!known_value(ctx, op, "ORG")) return 0;
    if (ctx.origin == 0) {
        ctx.origin = op.value;
        return 1;
    }
    say(ctx.out(), "Предупреждение к строке N %d \nповторная директива ORG резервирует место.\n", ctx.item_line);
    return put_zeros(out, ctx, op.value);
}

namespace {

// After an item of a list: true when a comma and a further item follow.
bool list_goes_on(asm_context& ctx) {
    if (ctx.failed() || !is_mark(peek_item(ctx), ',')) return false;
    skip_commas(ctx);
    return !ctx.failed() && can_start_expression(peek_item(ctx));
}

// A string of other than one character is stored as it stands; one
// character is a value like any other (so 'a'+1 works).
bool is_data_string(const item& it) {
    if (it.kind != item_string) return false;
    std::string bytes;
    char32_t bad = 0;
    return !string_to_cp866(it.text, bytes, bad) || bytes.size() != 1;
}

}  // namespace

// db: expressions (low bytes) and strings
int encode_db(asm_context& ctx, code_buffer& out) {
    if (ctx.failed()) return 0;
    do {
        skip_commas(ctx);
        if (ctx.failed()) return 0;
        if (is_data_string(peek_item(ctx))) {
            item it = next_item(ctx);
            std::string bytes;
            if (!string_bytes(ctx, it, bytes)) return 0;
            for (char c : bytes)
                if (!put_byte(out, ctx, uint8_t(c))) return 0;
            continue;
        }
        parsed_operand op;
        parse_status s = parse_operand(ctx, op);
        if (s == parse_status::failed) return 0;
        if (s == parse_status::no_start) {
            say(ctx.out(),
                "Ошибка в строке N %d \nнеправильный параметр: '%s' директивы DB \nпараметром может быть "
                "число\n",
                op.first.line, text(op.first));
            return 0;
        }
        if (!put_value(ctx, out, op, 1, "директива DB")) return 0;
    } while (list_goes_on(ctx));
    return 1;
}

// dw: 16-bit expressions, each low byte first
int encode_dw(asm_context& ctx, code_buffer& out) {
    if (ctx.failed()) return 0;
    do {
        parsed_operand op;
        parse_status s = parse_operand(ctx, op);
        if (s == parse_status::failed) return 0;
        if (s == parse_status::no_start) {
            say(ctx.out(), language_text(msg_bad_dw), op.first.line, text(op.first));
            return 0;
        }
        if (!put_value(ctx, out, op, 2, "директива DW")) return 0;
    } while (list_goes_on(ctx));
    return 1;
}

// ds n: n zero bytes, reserved
int encode_ds(asm_context& ctx, code_buffer& out) {
    if (ctx.failed()) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say(ctx.out(), language_text(msg_bad_ds), op.first.line, text(op.first));
        return 0;
    }
    return known_value(ctx, op, "DS") && put_zeros(out, ctx, op.value);
}

// NAME equ expr: the value must be known here.
int read_equ_value(asm_context& ctx, uint16_t& value) {
    if (ctx.failed()) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say(ctx.out(), language_text(msg_bad_equ), op.first.line, text(op.first));
        return 0;
    }
    if (!known_value(ctx, op, "EQU")) return 0;
    value = op.value;
    return 1;
}

// end [expr]: the operand stands on END's own line; nothing after is read.
int encode_end(asm_context& ctx) {
    ctx.ended = true;
    if (ctx.failed()) return 0;
    for (;;) {
        int c = ctx.getc();
        if (ctx.at_end() || c == '\r' || c == '\n' || c == ';') return 1;
        if (c != ' ' && c != '\t') break;
    }
    ctx.unget();
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say(ctx.out(), language_text(msg_bad_end), op.first.line, text(op.first));
        return 0;
    }
    if (!op.known) {
        say_unknown_name(ctx, ctx.item_line, op.unknown);
        return 0;
    }
    ctx.map.start = op.value;
    return 1;
}
