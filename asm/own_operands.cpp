#include "asm/own_operands.h"

#include "asm/asm_context.h"
#include "asm/expression_parser.h"
#include "asm/keywords.h"
#include "asm/messages.h"
#include "asm/mnemonics.h"
#include "asm/operands.h"
#include "asm/source_text.h"

namespace {

// Reads one operand item of the instruction what; false when it is missing
// or the reader has failed (the message printed).
bool read(asm_context& ctx, item& it, const char* what) {
    if (ctx.failed() || operand_missing(ctx, what, false)) return false;
    it = operand_item(ctx);
    return !ctx.failed();
}

int one_byte(asm_context& ctx, int opcode) {
    return add_entry(ctx) && put_byte(ctx, uint8_t(opcode), byte_owner::statement);
}

// Pair code 0 or 1 for B or D (the pairs ldax and stax take); -1 otherwise.
int b_or_d(const item& it) {
    int p = pair_code(it, reg_sp);
    return p == 0 || p == 1 ? p : -1;
}

// A value a directive needs where it stands; 1, or 0 after the message.
int known_value(asm_context& ctx, const parsed_operand& op, const char* directive) {
    if (op.known) return 1;
    say<msg::value_must_be_known>(ctx.out(), ctx.item_at, directive, op.unknown);
    return 0;
}

}  // namespace

// ldax B 0A, D 1A
int encode_ldax(asm_context& ctx, const mnemonic_entry& in) {
    item it;
    if (!read(ctx, it, in.name)) return 0;
    if (it.kind != item_register) {
        say<msg::ldax_register_expected>(ctx.out(), it.pos(), it.text);
        return 0;
    }
    int p = b_or_d(it);
    if (p < 0) {
        say<msg::ldax_pair_expected>(ctx.out(), it.pos(), it.text);
        return 0;
    }
    return one_byte(ctx, in.opcode + 16 * p);
}

// stax B 02, D 12
int encode_stax(asm_context& ctx, const mnemonic_entry& in) {
    item it;
    if (!read(ctx, it, in.name)) return 0;
    int p = b_or_d(it);
    if (p < 0) {
        say<msg::stax_pair_expected>(ctx.out(), it.pos());
        return 0;
    }
    return one_byte(ctx, in.opcode + 16 * p);
}

// lxi p,nn: 01 + 16p, low byte, high byte
int encode_lxi(asm_context& ctx, const mnemonic_entry& in) {
    item it;
    if (!read(ctx, it, in.name)) return 0;
    int p = pair_code(it, reg_sp);
    if (p < 0) {
        say<msg::lxi_pair_expected>(ctx.out(), it.pos(), it.text);
        return 0;
    }
    return emit_address_operand(ctx, uint8_t(in.opcode + 16 * p), in.name);
}

// mov d,s: 01dddsss
int encode_mov(asm_context& ctx, const mnemonic_entry& in) {
    item it;
    if (!read(ctx, it, in.name)) return 0;
    if (it.kind != item_register || it.value > reg_a) {
        say<msg::mov_syntax>(ctx.out(), it.pos());
        return 0;
    }
    return emit_register_operand(ctx, uint8_t(in.opcode + 8 * it.value), 0, in.name);
}

// mvi r,n: 00rrr110, value low byte
int encode_mvi(asm_context& ctx, const mnemonic_entry& in) {
    item it;
    if (!read(ctx, it, in.name)) return 0;
    if (it.kind != item_register) {
        say<msg::mvi_register_expected>(ctx.out(), it.pos());
        return 0;
    }
    if (it.value > reg_a) {
        say<msg::mvi_wrong_register>(ctx.out(), it.pos());
        return 0;
    }
    bool wrong_kind = false;
    if (emit_byte_operand(ctx, uint8_t(in.opcode + 8 * it.value), in.name, wrong_kind)) return 1;
    if (wrong_kind) {
        if (it.value == reg_l || it.value == reg_m) say<msg::mvi_byte_expected_after_l_m>(ctx.out(), ctx.item_at);
        else say<msg::mvi_byte_expected>(ctx.out(), ctx.item_at);
    }
    return 0;
}

// pop C1 + 16p, push C5 + 16p (p: B D H PSW)
int encode_stack_pair(asm_context& ctx, const mnemonic_entry& in) {
    item it;
    if (!read(ctx, it, in.name)) return 0;
    int p = pair_code(it, reg_psw);
    if (p < 0) {
        say<msg::stack_pair_expected>(ctx.out(), it.pos(), in.name);
        return 0;
    }
    return one_byte(ctx, in.opcode + 16 * p);
}

// rst n: 11nnn111, n known where it stands
int encode_rst(asm_context& ctx, const mnemonic_entry& in) {
    if (ctx.failed() || operand_missing(ctx, in.name, false)) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start || !op.known || op.value > 7) {
        say<msg::rst_number_expected>(ctx.out(), ctx.item_at);
        return 0;
    }
    return one_byte(ctx, in.opcode + 8 * op.value);
}

// ORG n: what follows is placed from address n on.
int encode_org(asm_context& ctx) {
    if (ctx.failed() || operand_missing(ctx, "ORG", true)) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::org_operand_expected>(ctx.out(), op.first.pos(), op.first.text);
        return 0;
    }
    if (!known_value(ctx, op, "ORG")) return 0;
    ctx.program.set_here(op.value);
    ctx.org_seen = true;
    return 1;
}

namespace {

// A name followed by ':' or EQU: a statement that defines it.
bool defines_name(asm_context& ctx) {
    if (peek_item(ctx).kind != item_identifier) return false;
    const item& after = peek_second_item(ctx);
    return is_mark(after, token_colon) || (after.kind == item_keyword && after.value == kw_equ);
}

// After an item of a list: true when a comma and a further item follow.
// A comma left at the end of a list does not take the next statement's
// label (a comma was a mere separator in the kit's language).
bool list_goes_on(asm_context& ctx) {
    if (ctx.failed() || !is_mark(peek_item(ctx), ',')) return false;
    skip_commas(ctx);
    if (ctx.failed() || !can_start_expression(peek_item(ctx))) return false;
    return !defines_name(ctx) && !ctx.failed();
}

// A string of other than one character is stored as it stands; one
// character is a value like any other (so 'a'+1 works).
bool is_data_string(const asm_context& ctx, const item& it) {
    if (it.kind != item_string) return false;
    std::string bytes;
    char32_t bad = 0;
    return !string_to_cp866(it.text, ctx.encoding(), bytes, bad) || bytes.size() != 1;
}

}  // namespace

// db: expressions (low bytes) and strings
int encode_db(asm_context& ctx) {
    if (ctx.failed() || operand_missing(ctx, "DB", true)) return 0;
    do {
        skip_commas(ctx);
        if (ctx.failed()) return 0;
        if (is_data_string(ctx, peek_item(ctx))) {
            item it = next_item(ctx);
            std::string bytes;
            if (!string_bytes(ctx, it, bytes)) return 0;
            for (char c : bytes)
                if (!put_byte(ctx, uint8_t(c), byte_owner::item)) return 0;
            continue;
        }
        parsed_operand op;
        parse_status s = parse_operand(ctx, op);
        if (s == parse_status::failed) return 0;
        if (s == parse_status::no_start) {
            say<msg::db_operand_expected>(ctx.out(), op.first.pos(), op.first.text);
            return 0;
        }
        if (!put_value(ctx, op, 1, "", byte_owner::item)) return 0;
    } while (list_goes_on(ctx));
    return 1;
}

// dw: 16-bit expressions, each low byte first
int encode_dw(asm_context& ctx) {
    if (ctx.failed() || operand_missing(ctx, "DW", true)) return 0;
    do {
        parsed_operand op;
        parse_status s = parse_operand(ctx, op);
        if (s == parse_status::failed) return 0;
        if (s == parse_status::no_start) {
            say<msg::dw_operand_expected>(ctx.out(), op.first.pos(), op.first.text);
            return 0;
        }
        if (!put_value(ctx, op, 2, "", byte_owner::item)) return 0;
    } while (list_goes_on(ctx));
    return 1;
}

// ds n: n zero bytes, reserved
int encode_ds(asm_context& ctx) {
    if (ctx.failed() || operand_missing(ctx, "DS", true)) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::ds_operand_expected>(ctx.out(), op.first.pos(), op.first.text);
        return 0;
    }
    return known_value(ctx, op, "DS") && ctx.program.reserve(op.value, ctx.statement_at, ctx.out());
}

// NAME equ expr: the value must be known here.
int read_equ_value(asm_context& ctx, uint16_t& value) {
    if (ctx.failed() || operand_missing(ctx, "EQU", true)) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::equ_operand_expected>(ctx.out(), op.first.pos(), op.first.text);
        return 0;
    }
    if (!known_value(ctx, op, "EQU")) return 0;
    value = op.value;
    return 1;
}

// end [expr]: the operand stands on END's own line; nothing after is read.
int encode_end(asm_context& ctx, const item& end) {
    ctx.ended = true;
    if (ctx.failed()) return 0;
    const item& next = peek_item(ctx);
    if (ctx.failed()) return 0;
    bool operand = next.line == end.line && next.kind != item_end && !(next.kind == item_mnemonic && next.value < 0);
    if (!operand) return 1;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::end_operand_expected>(ctx.out(), op.first.pos(), op.first.text);
        return 0;
    }
    if (!op.known) {
        say<msg::unknown_identifier>(ctx.out(), ctx.item_at, op.unknown);
        return 0;
    }
    ctx.start = op.value;
    return 1;
}
