#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/instruction_table.h"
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
    return 0;
}

// A number, a register or ':' where a statement should begin.
void stray_item(asm_context& ctx) {
    std::string_view t = ctx.token_text();
    if (!t.empty() && t.back() == 'h')
        say<msg::stray_hex_number>(ctx.out(), ctx.line(), t);
    else
        say<msg::stray_item>(ctx.out(), ctx.line(), t);
}

}  // namespace

int assemble(line_entry* line_table, uint8_t* code_image, uint16_t& N, uint16_t& L, asm_context& ctx) {
    N = 0;
    L = 0;
    if (ctx.failed()) return 0;
    code_buffer out{line_table, code_image, N, L};
    for (;;) {
        item it = next_item(ctx);
        if (ctx.failed()) return 0;  // the reader stopped on a fault it has reported
        switch (it.kind) {
            case item_end: return resolve_references(ctx, code_image);
            case item_mnemonic:
                if (it.value >= 0 && !encode(ctx, out, instruction_table[it.value])) return 0;
                break;
            case item_identifier:
                if (!define_label(ctx, out)) return 0;
                break;
            case item_mark:
                if (it.value == token_semicolon) {
                    ctx.skip_comment();
                    break;
                }
                stray_item(ctx);
                break;
            case item_number:
            case item_register: stray_item(ctx); break;
        }
    }
}
