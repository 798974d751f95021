/*
 * Drives the assembly. assemble takes an item, statement decides from its kind what begins there,
 * and the encoders or define_label carry on with the same context and code buffer. A result of 1
 * lets the pass go on and 0 stops it after a message. Names used before their definition are
 * settled by resolve_references, once the source ends or ctx.ended is set.
 */
#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/instruction_table.h"
#include "asm/keywords.h"
#include "asm/labels.h"
#include "asm/messages.h"
#include "asm/operands.h"
#include "asm/own_operands.h"

namespace {

// Encodes one mnemonic with its operands; 1, or 0 after the message.
int encode(asm_context& ctx, code_buffer& out, const instruction& in) {
    switch (in.kind) {
    case form::implied: return emit_implied(ctx, out, in.opcode);
    case form::byte: return emit_byte_operand(ctx, out, in.opcode, in.name);
    case form::address: return emit_address_operand(ctx, out, in.opcode, in.name);
    case form::reg: return emit_register_operand(ctx, out, in.opcode, 0, in.name);
    case form::reg_mid: return emit_register_operand(ctx, out, in.opcode, 3, in.name);
    case form::pair: return emit_pair_operand(ctx, out, in.opcode, in.name);
    case form::ldax: return encode_ldax(ctx, out, in);
    case form::stax: return encode_stax(ctx, out, in);
    case form::lxi: return encode_lxi(ctx, out, in);
    case form::mov: return encode_mov(ctx, out, in);
    case form::mvi: return encode_mvi(ctx, out, in);
    case form::stack: return encode_stack_pair(ctx, out, in);
    case form::rst: return encode_rst(ctx, out, in);
    case form::org: return encode_org(ctx, out);
    case form::db: return encode_db(ctx, out);
    }
    // Reached only by a kind outside the cases above, since each of them returns. Without a
    // default label a compiler can point out a form that has no case here.
    return 0;
}

// A number, a register or ':' where a statement should begin.
void stray_item(asm_context& ctx, const item& it) {
    const std::string& t = it.text;
    // The emptiness test has to come first, because back() on an empty string is undefined.
    if (!t.empty() && t.back() == 'h') say<msg::stray_hex_number>(ctx.out(), it.line, t);
    else say<msg::stray_item>(ctx.out(), it.line, t);
}

// The word is followed on its line by ':' or EQU: someone tried to make it
// a name. (A ':' further down stays the stray mark it always was.)
bool named_as_label(asm_context& ctx, const item& word) {
    // The next item is looked at and not taken, so after a "no" it is still there as the first
    // operand.
    const item& next = peek_item(ctx);
    if (next.line != word.line) return false;
    return (next.kind == item_mark && next.value == token_colon) || (next.kind == item_keyword && next.value == kw_equ);
}

enum class word_kind { reg, mnemonic, directive, op };

// Gives 0 in every case, so callers can return it directly as their own failure.
int reserved_name(asm_context& ctx, const item& it, word_kind kind) {
    switch (kind) {
    case word_kind::reg: say<msg::name_is_register>(ctx.out(), it.line, it.text); break;
    case word_kind::mnemonic: say<msg::name_is_mnemonic>(ctx.out(), it.line, it.text); break;
    case word_kind::directive: say<msg::name_is_directive>(ctx.out(), it.line, it.text); break;
    case word_kind::op: say<msg::name_is_operator>(ctx.out(), it.line, it.text); break;
    }
    return 0;
}

void begin_statement(asm_context& ctx, const code_buffer& out, const item& it) {
    ctx.statement_line = it.line;
    // This is the value '$' has in expressions, so it must be set before any operand is read. With
    // origin 100h and L = 5 it is 105h; the sum is cut to 16 bits.
    ctx.statement_address = uint16_t(out.L + ctx.origin);
}

// DW, DS, END, EQU and the operator words at the start of a statement.
int keyword_statement(asm_context& ctx, code_buffer& out, const item& it) {
    bool directive = it.value == kw_dw || it.value == kw_ds || it.value == kw_end || it.value == kw_equ;
    if (named_as_label(ctx, it)) return reserved_name(ctx, it, directive ? word_kind::directive : word_kind::op);
    // named_as_label looked one item ahead and the reader may have failed on it. Stop before an
    // encoder works on that item.
    if (ctx.failed()) return 0;
    switch (it.value) {
    case kw_dw: return encode_dw(ctx, out);
    case kw_ds: return encode_ds(ctx, out);
    case kw_end: return encode_end(ctx, it);
    case kw_equ: say<msg::equ_without_name>(ctx.out(), it.line); return 0;
    default: say<msg::unknown_command>(ctx.out(), it.line, it.text); return 0;
    }
}

int mark_statement(asm_context& ctx, const item& it) {
    switch (it.value) {
    case token_semicolon: ctx.skip_comment(); return 1;
    // Reported, yet the pass goes on; the marks under default end it.
    case token_colon: stray_item(ctx, it); return 1;
    case ',': return 1;  // a comma between statements separates, as blanks do
    default: {
        char mark[2] = {char(it.value), 0};
        say<msg::stray_mark>(ctx.out(), it.line, mark);
        return 0;
    }
    }
}

// One statement from its first item; 1, or 0 after the message.
int statement(asm_context& ctx, code_buffer& out, const item& it) {
    switch (it.kind) {
    case item_end: return 1;
    case item_mnemonic:
        // Has to stand before the table is used: a negative value is no index.
        if (it.value < 0) return 1;  // the empty word at the very end
        begin_statement(ctx, out, it);
        if (named_as_label(ctx, it)) {
            // ORG and DB stand in the instruction table beside the machine instructions, so the
            // form decides the wording: "DB:" is reported as a directive, "MOV:" as a mnemonic.
            form f = instruction_table[it.value].kind;
            return reserved_name(ctx, it, f == form::org || f == form::db ? word_kind::directive : word_kind::mnemonic);
        }
        if (ctx.failed()) return 0;
        return encode(ctx, out, instruction_table[it.value]);
    case item_keyword: begin_statement(ctx, out, it); return keyword_statement(ctx, out, it);
    case item_identifier: begin_statement(ctx, out, it); return define_label(ctx, out, it);
    case item_mark: return mark_statement(ctx, it);
    case item_register:
        // A register followed by ':' or EQU on its line ends the pass; one standing alone is only
        // reported.
        if (named_as_label(ctx, it)) return reserved_name(ctx, it, word_kind::reg);
        stray_item(ctx, it);
        return 1;
    case item_number: stray_item(ctx, it); return 1;
    case item_bad_number: say<msg::number_too_big>(ctx.out(), it.line, it.text); return 0;
    case item_open_string: say<msg::open_string>(ctx.out(), it.line); return 0;
    case item_string: say<msg::stray_mark>(ctx.out(), it.line, "'"); return 0;
    }
    return 0;
}

}  // namespace

int assemble(line_entry* line_table, uint8_t* code_image, uint16_t& N, uint16_t& L, asm_context& ctx) {
    // Cleared ahead of the first test, so an immediate failure also leaves both counts defined.
    N = 0;
    L = 0;
    if (ctx.failed()) return 0;
    code_buffer out{line_table, code_image, N, L};
    for (;;) {
        // Held as a copy, because the handlers read further items while they still use this one.
        item it = next_item(ctx);
        if (ctx.failed()) return 0;  // the reader stopped on a fault it has reported
        if (it.kind == item_end) return resolve_references(ctx, code_image);
        // statement can give 1 although the reader failed during a look ahead, as after a lone
        // register, so the context is asked too.
        if (!statement(ctx, out, it) || ctx.failed()) return 0;
        // Nothing behind the statement that set ended is assembled, but open references are still
        // resolved as at the end of the source.
        if (ctx.ended) return resolve_references(ctx, code_image);
    }
}
