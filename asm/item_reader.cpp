#include "asm/item_reader.h"

#include "asm/asm_context.h"
#include "asm/keywords.h"
#include "asm/mnemonics.h"
#include "asm/number_word.h"
#include "base/ascii_case.h"

namespace {

void classify_word(asm_context& ctx, item& it) {
    std::string original = it.text;
    for (char& c : it.text) c = ascii_lower(c);
    // Messages of the kit's language show the folded word.
    char* p = ctx.word_data();
    for (size_t i = 0; i < it.text.size(); ++i) p[i] = it.text[i];
    std::string_view w = it.text;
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
}

item read_item(asm_context& ctx) {
    for (;;) {
        int code = ctx.next_token();
        if (code == token_semicolon) {  // a comment is no item: free format runs through it
            ctx.skip_comment();
            continue;
        }
        item it{item_end};
        it.line = ctx.line();
        it.column = ctx.token_column();
        it.text = ctx.token_text();
        if (code == token_end) {
            // A missing operand is its instruction's fault.
            it.line = ctx.statement_at.line;
            it.column = ctx.statement_at.column;
            return it;
        }
        if (code == token_string || code == token_open_string) {
            it.kind = code == token_string ? item_string : item_open_string;
            it.text = ctx.string_text();
            it.value = ctx.string_quote();
            return it;
        }
        if (code != token_word) {
            it.kind = item_mark;
            it.value = code;
            return it;
        }
        if (it.text.empty()) {
            it.kind = item_mnemonic;
            it.value = -1;
            it.line = ctx.statement_at.line;
            it.column = ctx.statement_at.column;
            return it;
        }
        classify_word(ctx, it);
        return it;
    }
}

}  // namespace

item next_item(asm_context& ctx) {
    item it;
    if (ctx.has_lookahead) {
        it = std::move(ctx.lookahead);
        ctx.has_lookahead = ctx.has_lookahead2;
        if (ctx.has_lookahead2) ctx.lookahead = std::move(ctx.lookahead2);
        ctx.has_lookahead2 = false;
    } else {
        it = read_item(ctx);
    }
    ctx.item_at = it.pos();
    return it;
}

const item& peek_item(asm_context& ctx) {
    if (!ctx.has_lookahead) {
        ctx.lookahead = read_item(ctx);
        ctx.has_lookahead = true;
    }
    return ctx.lookahead;
}

const item& peek_second_item(asm_context& ctx) {
    peek_item(ctx);
    if (!ctx.has_lookahead2) {
        ctx.lookahead2 = read_item(ctx);
        ctx.has_lookahead2 = true;
    }
    return ctx.lookahead2;
}

void skip_commas(asm_context& ctx) {
    while (!ctx.failed() && is_mark(peek_item(ctx), ',')) next_item(ctx);
}

int pair_code(const item& it, int fourth) { return it.kind == item_register ? pair_code(it.value, fourth) : -1; }
