/*
 * Builds the whole symbol file as one string in memory. The symbol list is walked twice, so that
 * labels come before constants while each group keeps its source order.
 */
#include "asm/symbol_file_writer.h"

#include "asm/file_output_messages.h"
#include "base/printable_name.h"

namespace {

void record(std::string& s, const char* kind, uint16_t value, const std::string* name) {
    // The longest kind passed here, START, needs 11 bytes with its blank, digits and end zero;
    // names are appended outside the buffer, so their length is free.
    char head[24];
    std::snprintf(head, sizeof head, "%s %04X", kind, unsigned(value));
    s += head;
    if (name) s += ' ' + *name;
    s += '\n';
}

}  // namespace

std::string symbol_file_bytes(const symbol_file_input& in) {
    std::string s;
    record(s, "ORG", in.origin, nullptr);
    if (in.start) record(s, "START", *in.start, nullptr);
    if (!in.source.empty()) s += "SOURCE " + printable_name(in.source) + '\n';
    for (const symbol& sym : *in.symbols)
        if (!sym.constant) record(s, "LABEL", sym.value, &sym.name);
    for (const symbol& sym : *in.symbols)
        if (sym.constant) record(s, "EQU", sym.value, &sym.name);
    if (in.runs) {
        line_number last = 0;
        for (const placed_run& r : *in.runs) {
            if (r.line == last) continue;
            last = r.line;
            char line[48];
            std::snprintf(line, sizeof line, "LINE %lld %04X\n", r.line, unsigned(r.address));
            s += line;
        }
    }
    return s;
}

output_messages symbol_file_messages(const std::string& name, FILE* out) {
    return file_output_messages(name, out, std::nullopt);
}
