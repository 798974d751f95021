// The statements of the pass: what each first item begins (an instruction,
// a directive, a label or constant, a stray item), and the pass itself.
#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/item_reader.h"
#include "asm/keywords.h"
#include "asm/messages.h"
#include "asm/mnemonics.h"
#include "asm/operands.h"
#include "asm/own_operands.h"
#include "asm/resolution.h"

namespace {

// Encodes one mnemonic with its operands; 1, or 0 after the message.
int encode(asm_context& ctx, const mnemonic_entry& in) {
    switch (in.kind) {
    case form::implied: return emit_implied(ctx, in.opcode);
    case form::byte: return emit_byte_operand(ctx, in.opcode, in.name);
    case form::address: return emit_address_operand(ctx, in.opcode, in.name);
    case form::reg: return emit_register_operand(ctx, in.opcode, 0, in.name);
    case form::reg_mid: return emit_register_operand(ctx, in.opcode, 3, in.name);
    case form::pair: return emit_pair_operand(ctx, in.opcode, in.name);
    case form::ldax: return encode_ldax(ctx, in);
    case form::stax: return encode_stax(ctx, in);
    case form::lxi: return encode_lxi(ctx, in);
    case form::mov: return encode_mov(ctx, in);
    case form::mvi: return encode_mvi(ctx, in);
    case form::stack: return encode_stack_pair(ctx, in);
    case form::rst: return encode_rst(ctx, in);
    case form::org: return encode_org(ctx);
    case form::db: return encode_db(ctx);
    }
    return 0;
}

// A number, a register or ':' where a statement should begin.
void stray_item(asm_context& ctx, const item& it) {
    const std::string t = it.kind == item_mark ? std::string(1, ':') : it.text;
    if (!t.empty() && t.back() == 'h') say<msg::stray_hex_number>(ctx.out(), it.pos(), t);
    else say<msg::stray_item>(ctx.out(), it.pos(), t);
}

// The word is followed on its line by ':' or EQU: someone tried to make it
// a name. (A ':' further down stays the stray mark it always was.)
bool named_as_label(asm_context& ctx, const item& word) {
    const item& next = peek_item(ctx);
    if (next.line != word.line) return false;
    return (next.kind == item_mark && next.value == token_colon) || (next.kind == item_keyword && next.value == kw_equ);
}

enum class word_kind { reg, mnemonic, directive, op };

int reserved_name(asm_context& ctx, const item& it, word_kind kind) {
    switch (kind) {
    case word_kind::reg: say<msg::name_is_register>(ctx.out(), it.pos(), it.text); break;
    case word_kind::mnemonic: say<msg::name_is_mnemonic>(ctx.out(), it.pos(), it.text); break;
    case word_kind::directive: say<msg::name_is_directive>(ctx.out(), it.pos(), it.text); break;
    case word_kind::op: say<msg::name_is_operator>(ctx.out(), it.pos(), it.text); break;
    }
    return 0;
}

void begin_statement(asm_context& ctx, const item& it) {
    ctx.statement_at = it.pos();
    ctx.statement_address = ctx.program.here();
}

// A statement began with the identifier name: a label (name followed by
// ':') or a constant (name, with or without ':', followed by EQU). The name
// must be new. 1, or 0 after the message.
int define_name(asm_context& ctx, const item& name) {
    uint16_t value = ctx.program.here();
    item it = next_item(ctx);
    if (ctx.failed()) return 0;
    bool constant = it.kind == item_keyword && it.value == kw_equ;
    if (!constant && !is_mark(it, token_colon)) {
        say<msg::unknown_command>(ctx.out(), name.pos(), name.text);
        return 0;
    }
    if (!constant) {
        const item& next = peek_item(ctx);
        if (ctx.failed()) return 0;
        constant = next.kind == item_keyword && next.value == kw_equ;
        if (constant) next_item(ctx);
    }
    if (constant && !read_equ_value(ctx, value)) return 0;
    if (const symbol* earlier = ctx.labels.symbols.find(name.text)) {
        say<msg::label_defined_twice>(ctx.out(), name.pos(), name.text, earlier->at.line);
        return 0;
    }
    ctx.labels.symbols.add(name.text, symbol{name.name, value, name.pos(), constant});
    return 1;
}

// DW, DS, END, EQU and the operator words at the start of a statement.
int keyword_statement(asm_context& ctx, const item& it) {
    bool directive = it.value == kw_dw || it.value == kw_ds || it.value == kw_end || it.value == kw_equ;
    if (named_as_label(ctx, it)) return reserved_name(ctx, it, directive ? word_kind::directive : word_kind::op);
    if (ctx.failed()) return 0;
    switch (it.value) {
    case kw_dw: return encode_dw(ctx);
    case kw_ds: return encode_ds(ctx);
    case kw_end: return encode_end(ctx, it);
    case kw_equ: say<msg::equ_without_name>(ctx.out(), it.pos()); return 0;
    default: say<msg::unknown_command>(ctx.out(), it.pos(), it.text); return 0;
    }
}

int mark_statement(asm_context& ctx, const item& it) {
    switch (it.value) {
    case token_colon: stray_item(ctx, it); return 1;
    case ',': return 1;  // a comma between statements separates, as blanks do
    default: {
        char mark[2] = {char(it.value), 0};
        say<msg::stray_mark>(ctx.out(), it.pos(), mark);
        return 0;
    }
    }
}

// One statement from its first item; 1, or 0 after the message.
int statement(asm_context& ctx, const item& it) {
    switch (it.kind) {
    case item_end: return 1;
    case item_mnemonic:
        if (it.value < 0) return 1;  // the empty word at the very end
        begin_statement(ctx, it);
        if (named_as_label(ctx, it)) {
            form f = mnemonic_table[it.value].kind;
            return reserved_name(ctx, it, f == form::org || f == form::db ? word_kind::directive : word_kind::mnemonic);
        }
        if (ctx.failed()) return 0;
        return encode(ctx, mnemonic_table[it.value]);
    case item_keyword: begin_statement(ctx, it); return keyword_statement(ctx, it);
    case item_identifier: begin_statement(ctx, it); return define_name(ctx, it);
    case item_mark: return mark_statement(ctx, it);
    case item_register:
        if (named_as_label(ctx, it)) return reserved_name(ctx, it, word_kind::reg);
        stray_item(ctx, it);
        return 1;
    case item_number: stray_item(ctx, it); return 1;
    case item_bad_number: say<msg::number_too_big>(ctx.out(), it.pos(), it.text); return 0;
    case item_open_string: say<msg::open_string>(ctx.out(), it.pos()); return 0;
    case item_string: {
        const char quote[2] = {char(it.value), 0};
        say<msg::stray_mark>(ctx.out(), it.pos(), quote);
        return 0;
    }
    }
    return 0;
}

// The line of the first byte that only CP1251 reads as a letter.
source_pos first_cp1251_letter(const asm_context& ctx) {
    line_number line = 1;
    const std::string& s = ctx.bytes();
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = uint8_t(s[i]);
        if (c == '\r' || (c == '\n' && !(i > 0 && s[i - 1] == '\r'))) ++line;
        if ((c >= 0xC0 && c <= 0xDF) || c >= 0xF2) return {line, 1};
    }
    return {1, 1};
}

int pass(asm_context& ctx) {
    if (ctx.failed()) return 0;
    if (ctx.detected_cp1251()) say<msg::read_as_cp1251>(ctx.out(), first_cp1251_letter(ctx));
    for (;;) {
        item it = next_item(ctx);
        if (ctx.failed()) return 0;  // the reader stopped on a fault it has reported
        if (it.kind == item_end) break;
        if (!statement(ctx, it) || ctx.failed()) return 0;
        if (ctx.ended) break;
    }
    return resolve_label_uses(ctx.labels, ctx.program, ctx.out());
}

}  // namespace

int assemble(line_entry* line_table, uint8_t* code_image, uint16_t& N, uint16_t& L, asm_context& ctx) {
    N = 0;
    L = 0;
    const int ok = pass(ctx);
    // What was placed before a failure is kept too, as the pass left it.
    L = ctx.program.length();
    ctx.program.copy_image(code_image);
    N = ctx.program.copy_lines(line_table);
    return ok;
}
