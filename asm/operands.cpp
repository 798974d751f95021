#include "asm/operands.h"

#include "asm/asm_context.h"
#include "asm/instruction_table.h"
#include "asm/labels.h"
#include "asm/messages.h"

namespace {

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c) {
    if (c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
}

}  // namespace

bool parse_number(std::string_view w, uint16_t& value) {
    if (w.empty()) return false;
    bool decimal = true;
    for (char c : w) decimal = decimal && c >= '0' && c <= '9';
    uint16_t v = 0;
    if (decimal) {
        for (char c : w) v = uint16_t(v * 10 + (c - '0'));
        value = v;
        return true;
    }
    size_t n = w.size();
    if (n < 2 || (w[n - 1] != 'h' && w[n - 1] != 'H')) return false;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!is_hex_digit(w[i])) return false;
        v = uint16_t(v * 16 + hex_value(w[i]));
    }
    value = v;
    return true;
}

int pair_code(const item& it, int fourth) {
    return it.kind == item_register ? pair_code(it.value, fourth) : -1;
}

item next_item(asm_context& ctx) {
    int code = ctx.next_token();
    if (code == token_end) return {item_end, 0};
    if (code != token_word) return {item_mark, code};
    std::string_view w = ctx.token_text();
    char* p = ctx.word_data();
    for (size_t i = 0; i < w.size(); ++i)
        if (p[i] >= 'A' && p[i] <= 'Z') p[i] = char(p[i] + ('a' - 'A'));
    if (w.empty()) return {item_mnemonic, -1};
    if (int m = find_mnemonic(w); m >= 0) return {item_mnemonic, m};
    if (int r = find_register(w); r >= 0) return {item_register, r};
    uint16_t v;
    if (parse_number(w, v)) return {item_number, v};
    return {item_identifier, 0};
}

int emit_implied(asm_context& ctx, code_buffer& out, uint8_t opcode) {
    if (ctx.failed()) return 0;
    return add_entry(out, ctx) && put_byte(out, ctx, opcode);
}

int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic,
                      bool& wrong_kind) {
    wrong_kind = false;
    if (ctx.failed()) return 0;
    item it = next_item(ctx);
    if (ctx.failed()) return 0;
    if (it.kind != item_number) {
        say<msg::byte_operand_expected>(ctx.out(), ctx.line(), mnemonic, ctx.token_text());
        wrong_kind = true;
        return 0;
    }
    return add_entry(out, ctx) && put_byte(out, ctx, opcode) && put_byte(out, ctx, uint8_t(it.value));
}

int emit_byte_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic) {
    bool wrong_kind;
    return emit_byte_operand(ctx, out, opcode, mnemonic, wrong_kind);
}

int emit_address_operand(asm_context& ctx, code_buffer& out, uint8_t opcode, const char* mnemonic) {
    if (ctx.failed()) return 0;
    item it = next_item(ctx);
    if (ctx.failed()) return 0;
    if (it.kind == item_number)
        return add_entry(out, ctx) && put_byte(out, ctx, opcode) &&
               put_byte(out, ctx, uint8_t(it.value)) && put_byte(out, ctx, uint8_t(it.value >> 8));
    if (it.kind == item_identifier)
        return add_entry(out, ctx) && put_byte(out, ctx, opcode) && use_label(ctx, out) &&
               put_byte(out, ctx, 0xFF) && put_byte(out, ctx, 0xFF);
    say<msg::address_operand_expected>(ctx.out(), ctx.line(), ctx.token_text(), mnemonic);
    return 0;
}

int emit_register_operand(asm_context& ctx, code_buffer& out, uint8_t base, int shift,
                          const char* mnemonic) {
    if (ctx.failed()) return 0;
    item it = next_item(ctx);
    if (ctx.failed()) return 0;
    if (it.kind != item_register || it.value > reg_a) {
        say<msg::register_expected>(ctx.out(), ctx.line(), mnemonic, ctx.token_text());
        return 0;
    }
    return add_entry(out, ctx) && put_byte(out, ctx, uint8_t(base + (it.value << shift)));
}

int emit_pair_operand(asm_context& ctx, code_buffer& out, uint8_t base, const char* mnemonic) {
    if (ctx.failed()) return 0;
    item it = next_item(ctx);
    if (ctx.failed()) return 0;
    int pair = pair_code(it, reg_sp);
    if (pair < 0) {
        say<msg::pair_expected>(ctx.out(), ctx.line(), mnemonic, ctx.token_text());
        return 0;
    }
    return add_entry(out, ctx) && put_byte(out, ctx, uint8_t(base + 16 * pair));
}
