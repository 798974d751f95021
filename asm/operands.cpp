/*
 * Turns the reader's tokens into classified items and encodes the operand forms that instructions
 * share. Items pass through two lookahead slots in the context: the peeks fill them and next_item
 * empties them in source order. The emit functions that take an operand read it before they add
 * the entry and the opcode, so an operand of the wrong kind is reported before any byte of the
 * instruction is put out.
 */
#include "asm/operands.h"

#include "asm/asm_context.h"
#include "asm/expression_parser.h"
#include "asm/instruction_table.h"
#include "asm/keywords.h"
#include "asm/labels.h"
#include "asm/messages.h"
#include "asm/number_word.h"
#include "asm/value_operands.h"

bool parse_number(std::string_view w, uint16_t& value) { return read_number_word(w, value) == number_word::value; }

namespace {

// Reads past both lookahead slots, so it is called when the slot to be filled or served is empty;
// otherwise items would come out of order.
item read_item(asm_context& ctx) {
    int code = ctx.next_token();
    item it{item_end};
    it.line = ctx.line();
    it.text = ctx.token_text();
    if (code == token_end) {
        it.line = ctx.statement_line;  // a missing operand is its instruction's fault
        return it;
    }
    if (code == token_string || code == token_open_string) {
        it.kind = code == token_string ? item_string : item_open_string;
        it.text = ctx.string_text();
        return it;
    }
    if (code != token_word) {
        it.kind = item_mark;
        it.value = code;
        return it;
    }
    // An empty word becomes a mnemonic with the impossible index -1, which encode_end tests for to
    // see that no operand follows.
    if (it.text.empty()) {
        it.kind = item_mnemonic;
        it.value = -1;
        it.line = ctx.statement_line;
        return it;
    }
    // Tables and numbers are matched in lower case, but an identifier keeps the spelling of the
    // source.
    std::string original = it.text;
    for (char& c : it.text)
        if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
    // Messages of the kit's language show the folded word.
    char* p = ctx.word_data();
    for (size_t i = 0; i < it.text.size(); ++i) p[i] = it.text[i];
    std::string_view w = it.text;
    // The order decides what a word means: the tables win over numbers, and numbers over names. A
    // word in no table such as each is therefore the hexadecimal number EACh, 3756, and not a
    // label.
    if (int m = find_mnemonic(w); m >= 0) {
        it.kind = item_mnemonic;
        it.value = m;
    } else if (int r = find_register(w); r >= 0) {
        it.kind = item_register;
        it.value = r;
    } else if (int k = find_keyword(w); k >= 0) {
        it.kind = item_keyword;
        it.value = k;
    } else {
        uint16_t v = 0;
        number_word n = read_number_word(w, v);
        if (n == number_word::value) {
            it.kind = item_number;
            it.value = v;
        } else if (n == number_word::too_big) {
            it.kind = item_bad_number;
        } else {
            it.kind = item_identifier;
            it.name = std::move(original);
        }
    }
    return it;
}

}  // namespace

item next_item(asm_context& ctx) {
    item it;
    if (ctx.has_lookahead) {
        it = std::move(ctx.lookahead);
        // The second slot moves up to become the first, so an item peeked at two ahead is still
        // given in its turn.
        ctx.has_lookahead = ctx.has_lookahead2;
        if (ctx.has_lookahead2) ctx.lookahead = std::move(ctx.lookahead2);
        ctx.has_lookahead2 = false;
    } else {
        it = read_item(ctx);
    }
    // Set when an item is taken, not when it is peeked at, so messages that use it name the line
    // of the last item consumed.
    ctx.item_line = it.line;
    return it;
}

// The reference is to the context's own slot: next_item moves the item out of it, so copy what is
// needed before taking it.
const item& peek_item(asm_context& ctx) {
    if (!ctx.has_lookahead) {
        ctx.lookahead = read_item(ctx);
        ctx.has_lookahead = true;
    }
    return ctx.lookahead;
}

const item& peek_second_item(asm_context& ctx) {
    // The first slot must be filled before the second, or the nearer item would land in the
    // farther slot.
    peek_item(ctx);
    if (!ctx.has_lookahead2) {
        ctx.lookahead2 = read_item(ctx);
        ctx.has_lookahead2 = true;
    }
    return ctx.lookahead2;
}

int pair_code(const item& it, int fourth) { return it.kind == item_register ? pair_code(it.value, fourth) : -1; }

item operand_item(asm_context& ctx) {
    skip_commas(ctx);
    return next_item(ctx);
}

int emit_implied(asm_context& ctx, code_buffer& out, uint8_t opcode) {
    if (ctx.failed()) return 0;
    return add_entry(out, ctx) && put_byte(out, ctx, opcode);
}

// wrong_kind is cleared before any return and set just when no expression could start. Other
// failures leave it false, so the caller adds no line of its own to them.
int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic, bool& wrong_kind) {
    wrong_kind = false;
    if (ctx.failed()) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::byte_operand_expected>(ctx.out(), op.first.line, mnemonic, op.first.text);
        wrong_kind = true;
        return 0;
    }
    return add_entry(out, ctx) && put_byte(out, ctx, opcode) && put_value(ctx, out, op, 1, mnemonic);
}

int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic) {
    bool wrong_kind;
    return emit_byte_operand(ctx, out, opcode, mnemonic, wrong_kind);
}

int emit_address_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic) {
    if (ctx.failed()) return 0;
    parsed_operand op;
    parse_status s = parse_operand(ctx, op);
    if (s == parse_status::failed) return 0;
    if (s == parse_status::no_start) {
        say<msg::address_operand_expected>(ctx.out(), op.first.line, op.first.text, mnemonic);
        return 0;
    }
    if (!add_entry(out, ctx) || !put_byte(out, ctx, opcode)) return 0;
    // The two FFh bytes hold the place of the address until the label is resolved; any other
    // expression goes through put_value with a width of 2.
    if (op.expr.is_single_name())  // a plain label use: resolved through the lists
        return use_label(ctx, out, op.expr.names[0], op.first.line) && put_byte(out, ctx, 0xFF) &&
               put_byte(out, ctx, 0xFF);
    return put_value(ctx, out, op, 2, mnemonic);
}

int emit_register_operand(asm_context& ctx, code_buffer& out, uint8_t base, int shift, const char* mnemonic) {
    if (ctx.failed()) return 0;
    item it = operand_item(ctx);
    // Reading the item can itself fail with its message already printed, so a second message about
    // the register is held back.
    if (ctx.failed()) return 0;
    // Codes above reg_a are the pair names, which have no place in a three-bit register field.
    if (it.kind != item_register || it.value > reg_a) {
        say<msg::register_expected>(ctx.out(), it.line, mnemonic, it.text);
        return 0;
    }
    // With shift 3, register code 2 adds 16 to base; encode_mov has already added its destination
    // and passes shift 0 for the source.
    return add_entry(out, ctx) && put_byte(out, ctx, uint8_t(base + (it.value << shift)));
}

int emit_pair_operand(asm_context& ctx, code_buffer& out, uint8_t base, const char* mnemonic) {
    if (ctx.failed()) return 0;
    item it = operand_item(ctx);
    if (ctx.failed()) return 0;
    int pair = pair_code(it, reg_sp);
    if (pair < 0) {
        say<msg::pair_expected>(ctx.out(), it.line, mnemonic, it.text);
        return 0;
    }
    // For base 09h and SP, pair 3, the opcode is 09h + 30h = 39h.
    return add_entry(out, ctx) && put_byte(out, ctx, uint8_t(base + 16 * pair));
}
