/*
 * Runs after the pass has read the source, so a name may be used before the line that defines it.
 * Plain label operands are patched first, then the expressions that had to wait. Either loop stops
 * at its first fault and leaves the bytes already patched as they are. The warnings come last
 * because both loops mark names as used.
 */
#include "asm/resolution.h"

#include "asm/operands.h"
#include "asm/program_image.h"
#include "asm/symbols.h"
#include "base/ascii_case.h"

namespace {

void patch_word(program_image& program, uint16_t address, uint16_t value) {
    // Low byte first: 1234h at 0100h puts 34h at 0100h and 12h at 0101h. The cast wraps the second
    // address from FFFFh to 0000h.
    program.patch(address, uint8_t(value));
    program.patch(uint16_t(address + 1), uint8_t(value >> 8));
}

}  // namespace

int resolve_label_uses(label_table& labels, program_image& program, const message_sink& out) {
    for (const label_use& use : labels.uses) {
        symbol* s = labels.symbols.find(use.name);
        if (!s) {
            say<msg::unknown_identifier>(out, use.at, use.name);
            return 0;
        }
        s->used = true;
        patch_word(program, use.address, s->value);
    }
    for (const pending_value& p : labels.pending) {
        eval_result r =
            evaluate(p.expr, [&](const std::string& name, uint16_t& v) { return labels.symbols.use(name, v); });
        if (r.status == eval_status::unknown_name) {
            say<msg::unknown_identifier>(out, p.at, p.expr.names[size_t(r.unknown)]);
            return 0;
        }
        if (r.status == eval_status::divide_by_zero) {
            say<msg::divide_by_zero>(out, p.at);
            return 0;
        }
        if (p.width == 1) {
            if (!fits_byte(r.value)) return byte_out_of_range(out, p.at, p.mnemonic, r.value);
            program.patch(p.address, uint8_t(r.value));
        } else {
            patch_word(program, p.address, r.value);
        }
    }
    // Constants are no addresses; a label used in an expression is used.
    for (const symbol& s : labels.symbols.all())
        if (!s.constant && !s.used) say<msg::label_unused>(out, s.at, ascii_lowered(s.name));
    return 1;
}
