/*
 * Records label definitions and uses while the source is read, then patches the code image.
 * define_label and use_label each add a record under a running serial number to their own list;
 * resolve_references walks the serials, finds the label of each use by name and writes its value
 * at the recorded offset. It must run after the last definition, since a use may come before its
 * label.
 */
#include "asm/labels.h"

#include <cstring>

#include "asm/asm_context.h"
#include "asm/keywords.h"
#include "asm/messages.h"
#include "asm/name_record.h"
#include "asm/operands.h"
#include "asm/own_operands.h"
#include "asm/value_operands.h"

namespace {

void scratch_failed(asm_context& ctx) { say<msg::scratch_file_failed>(ctx.out()); }

void internal_error(asm_context& ctx) { say<msg::internal_error>(ctx.out()); }

// A list refused a record: it is full, or the scratch file failed.
int list_refused(asm_context& ctx, const LIST& list) {
    // A record that was too large sets neither flag; Add has printed its message itself.
    if (list.full() && &list == ctx.labels.get()) say<msg::too_many_labels>(ctx.out(), ctx.item_line);
    else if (list.full()) say<msg::too_many_label_uses>(ctx.out(), ctx.item_line);
    else if (list.io_failed()) scratch_failed(ctx);
    return 0;
}

}  // namespace

int define_label(asm_context& ctx, code_buffer& out, const item& name) {
    name_record rec;
    line_number line = name.line;
    // The address is the current offset plus origin, cut to 16 bits; it stands unless an EQU value
    // replaces it below.
    rec.set(ctx.label_serial++, uint16_t(out.L + ctx.origin), line, name.text);
    item it = next_item(ctx);
    if (ctx.failed()) return 0;
    bool constant = it.kind == item_keyword && it.value == kw_equ;
    if (!constant && (it.kind != item_mark || it.value != token_colon)) {
        say<msg::unknown_command>(ctx.out(), line, record_name(rec.bytes));
        return 0;
    }
    if (!constant) {
        // Only looked at, so that after a plain label the next statement is still there to be
        // read.
        const item& next = peek_item(ctx);
        if (ctx.failed()) return 0;
        constant = next.kind == item_keyword && next.value == kw_equ;
        if (constant) next_item(ctx);
    }
    if (constant) {
        uint16_t value = 0;
        if (!read_equ_value(ctx, value)) return 0;
        rec.set(record_serial(rec.bytes), value, uint16_t(line), name.text);
    }
    if (ctx.labels->Search(rec.bytes, same_name)) {
        say<msg::label_defined_twice>(ctx.out(), line, record_name(rec.bytes), record_line(ctx.labels->Current()));
        return 0;
    }
    // Search returns 0 both for a new name and for a failed read, so the two must be told apart
    // before the record is added.
    if (ctx.labels->io_failed()) return list_refused(ctx, *ctx.labels);
    if (!ctx.labels->Add(rec.bytes, name_record_size)) return list_refused(ctx, *ctx.labels);
    ctx.symbols.add(name.text, symbol{name.name, record_value(rec.bytes), line, constant});
    return 1;
}

int use_label(asm_context& ctx, code_buffer& out, const std::string& name, line_number line) {
    name_record rec;
    // The value field of a use holds the offset to patch, without the origin.
    rec.set(ctx.reference_serial++, out.L, line, name);
    if (!ctx.references->Add(rec.bytes, name_record_size)) return list_refused(ctx, *ctx.references);
    return 1;
}

int resolve_references(asm_context& ctx, uint8_t* code_image) {
    LIST& labels = *ctx.labels;
    LIST& references = *ctx.references;
    name_record key;
    name_record use;
    // Serials follow the order of the use_label calls, so the first use that has no label is the
    // one reported.
    for (uint16_t s = 1; s < ctx.reference_serial; ++s) {
        key.set(s, 0, 0, {});
        if (!references.Search(key.bytes, same_serial)) {
            if (references.io_failed()) return scratch_failed(ctx), 0;
            internal_error(ctx);
            return 0;
        }
        std::memcpy(use.bytes, references.Current(), name_record_size(references.Current()));
        if (!labels.Search(use.bytes, same_name)) {
            if (labels.io_failed()) return scratch_failed(ctx), 0;
            say<msg::unknown_identifier>(ctx.out(), record_line(use.bytes), record_name(use.bytes));
            return 0;
        }
        uint16_t value = record_value(labels.Current());
        uint16_t at = record_value(use.bytes);
        // Low byte first: 0105h is stored as 05 01.
        code_image[at] = uint8_t(value);
        code_image[at + 1] = uint8_t(value >> 8);
    }
    if (!resolve_pending_values(ctx, code_image)) return 0;
    for (uint16_t s = 1; s < ctx.label_serial; ++s) {
        key.set(s, 0, 0, {});
        if (!labels.Search(key.bytes, same_serial)) {
            if (labels.io_failed()) return scratch_failed(ctx), 0;
            internal_error(ctx);
            continue;
        }
        std::memcpy(use.bytes, labels.Current(), name_record_size(labels.Current()));
        // Constants are no addresses; a label used in an expression is used.
        const symbol* sym = ctx.symbols.find(record_name(use.bytes));
        if (sym && (sym->constant || sym->used)) continue;
        // The search runs the other way here: the name of a label is looked for among the uses.
        if (!references.Search(use.bytes, same_name)) {
            if (references.io_failed()) return scratch_failed(ctx), 0;
            say<msg::label_unused>(ctx.out(), record_line(use.bytes), record_name(use.bytes));
        }
    }
    return 1;
}
