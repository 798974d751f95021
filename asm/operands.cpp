/*
 * Turns operands into placed bytes. The emit functions share one path: stop if the reader has
 * failed or the operand is missing, read and check the operand, add the line entry, then place the
 * opcode and what follows it. Values go through put_value, which leaves FFh placeholders and a
 * record in ctx.labels when a value is not yet known. A step that fails gives 0, so the && chains
 * stop there and pass the 0 up.
 */
#include "asm/operands.h"

#include <cstdio>

#include "asm/asm_context.h"
#include "asm/item_reader.h"
#include "asm/keywords.h"
#include "asm/messages.h"
#include "asm/mnemonics.h"

item operand_item(asm_context& ctx) {
    skip_commas(ctx);
    return next_item(ctx);
}

// Beyond commas this only peeks, so an item that begins the next statement stays there to be read
// as such. False does not prove that an operand follows: a failed reader gives it too, so callers
// still have to check what they read.
bool operand_missing(asm_context& ctx, const char* what, bool directive) {
    skip_commas(ctx);
    if (ctx.failed()) return false;
    const item& next = peek_item(ctx);
    bool missing = false;
    switch (next.kind) {
    case item_end:
    case item_mnemonic: missing = true; break;
    case item_keyword:
        missing = next.value == kw_dw || next.value == kw_ds || next.value == kw_end || next.value == kw_equ;
        break;
    // A name alone may be an operand, so the item after it decides: jmp followed by loop: lacks
    // its operand, jmp loop does not.
    case item_identifier: {
        const item& after = peek_second_item(ctx);
        missing = is_mark(after, token_colon) || (after.kind == item_keyword && after.value == kw_equ);
        break;
    }
    default: break;
    }
    if (!missing || ctx.failed()) return false;
    if (directive) say<msg::directive_operand_missing>(ctx.out(), ctx.statement_at, what);
    else say<msg::operand_missing>(ctx.out(), ctx.statement_at, what);
    return true;
}

// The debug file's line table keeps the kit's numbering: an instruction is
// entered on the line of the last item it took (its operand's line when the
// operand stands below it), so that old sources give the same NAME.dbg.
int add_entry(asm_context& ctx) { return ctx.program.add_entry(ctx.item_at, ctx.out()); }

int put_byte(asm_context& ctx, uint8_t byte, byte_owner owner) {
    return ctx.program.put(byte, owner == byte_owner::statement ? ctx.statement_at : ctx.item_at, ctx.out());
}

int byte_out_of_range(const message_sink& out, source_pos at, const std::string& mnemonic, uint16_t v) {
    char value[8];
    std::snprintf(value, sizeof value, "%04Xh", unsigned(v));
    if (mnemonic.empty()) say<msg::db_byte_out_of_range>(out, at, value);
    else say<msg::byte_out_of_range>(out, at, mnemonic, value);
    return 0;
}

int put_value(asm_context& ctx, const parsed_operand& op, int width, const std::string& what, byte_owner owner) {
    if (op.known) {
        if (width == 1) {
            // Checked before put_byte, so a value out of range places no operand byte.
            if (!fits_byte(op.value)) return byte_out_of_range(ctx.out(), ctx.item_at, what, op.value);
            return put_byte(ctx, uint8_t(op.value), owner);
        }
        // 1234h is placed as 34h, then 12h.
        return put_byte(ctx, uint8_t(op.value), owner) && put_byte(ctx, uint8_t(op.value >> 8), owner);
    }
    // Recorded before the placeholders are placed: put_byte moves here() on, and the record needs
    // the address of the first FFh byte.
    ctx.labels.pending.push_back({op.expr, ctx.program.here(), uint8_t(width), ctx.item_at, what});
    if (!put_byte(ctx, 0xFF, owner)) return 0;
    return width == 1 || put_byte(ctx, 0xFF, owner);
}

// The entry must come before the opcode: it takes the current address, which put_byte then
// advances.
int emit_implied(asm_context& ctx, uint8_t opcode) {
    if (ctx.failed()) return 0;
    return add_entry(ctx) && put_byte(ctx, opcode, byte_owner::statement);
}

// wrong_kind is set only when the item cannot start an expression; a missing operand, a failed
// parse or a value out of range leaves it false.
int emit_byte_operand(asm_context& ctx, uint8_t opcode, const char* mnemonic, bool& wrong_kind) {
    wrong_kind = false;
    if (ctx.failed() || operand_missing(ctx, mnemonic, false)) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::byte_operand_expected>(ctx.out(), op.first.pos(), mnemonic, op.first.text);
        wrong_kind = true;
        return 0;
    }
    return add_entry(ctx) && put_byte(ctx, opcode, byte_owner::statement) &&
           put_value(ctx, op, 1, mnemonic, byte_owner::statement);
}

int emit_byte_operand(asm_context& ctx, uint8_t opcode, const char* mnemonic) {
    bool wrong_kind;
    return emit_byte_operand(ctx, opcode, mnemonic, wrong_kind);
}

int emit_address_operand(asm_context& ctx, uint8_t opcode, const char* mnemonic) {
    if (ctx.failed() || operand_missing(ctx, mnemonic, false)) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::address_operand_expected>(ctx.out(), op.first.pos(), op.first.text, mnemonic);
        return 0;
    }
    if (!add_entry(ctx) || !put_byte(ctx, opcode, byte_owner::statement)) return 0;
    if (op.expr.is_single_name()) {  // a plain label use: filled in at the end
        // Chosen without a look at op.known, so a name that already has its value is recorded here
        // too.
        ctx.labels.uses.push_back({op.expr.names[0], ctx.program.here(), op.first.pos()});
        return put_byte(ctx, 0xFF, byte_owner::statement) && put_byte(ctx, 0xFF, byte_owner::statement);
    }
    return put_value(ctx, op, 2, mnemonic, byte_owner::statement);
}

// With base 04h, shift 3 and register code 2 the opcode is 04h + 10h = 14h. encode_mov has already
// added its destination to base and passes shift 0 for the source.
int emit_register_operand(asm_context& ctx, uint8_t base, int shift, const char* mnemonic) {
    if (ctx.failed() || operand_missing(ctx, mnemonic, false)) return 0;
    item it = operand_item(ctx);
    if (ctx.failed()) return 0;
    if (it.kind != item_register || it.value > reg_a) {
        say<msg::register_expected>(ctx.out(), it.pos(), mnemonic, it.text);
        return 0;
    }
    return add_entry(ctx) && put_byte(ctx, uint8_t(base + (it.value << shift)), byte_owner::statement);
}

int emit_pair_operand(asm_context& ctx, uint8_t base, const char* mnemonic) {
    if (ctx.failed() || operand_missing(ctx, mnemonic, false)) return 0;
    item it = operand_item(ctx);
    if (ctx.failed()) return 0;
    int pair = pair_code(it, reg_sp);
    if (pair < 0) {
        say<msg::pair_expected>(ctx.out(), it.pos(), mnemonic, it.text);
        return 0;
    }
    // Base 09h with pair 2 gives 09h + 20h = 29h.
    return add_entry(ctx) && put_byte(ctx, uint8_t(base + 16 * pair), byte_owner::statement);
}
