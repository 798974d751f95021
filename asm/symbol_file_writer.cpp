/*
 * Writes the symbol file's records into one string, all in the same form of kind, value and
 * optional name.
 */
#include "asm/symbol_file_writer.h"

#include "asm/file_output_messages.h"

namespace {

void record(std::string& s, const char* kind, uint16_t value, const std::string* name) {
    char head[24];
    std::snprintf(head, sizeof head, "%s %04X", kind, unsigned(value));
    s += head;
    // The name is added outside the small buffer, so its length has no limit here.
    if (name) s += ' ' + *name;
    s += '\n';
}

}  // namespace

std::string symbol_file_bytes(uint16_t origin, std::optional<uint16_t> start, const std::vector<symbol>& symbols) {
    std::string s;
    record(s, "ORG", origin, nullptr);
    if (start) record(s, "START", *start, nullptr);
    // Two passes over the same list put the labels before the constants while each group keeps its
    // source order.
    for (const symbol& sym : symbols)
        if (!sym.constant) record(s, "LABEL", sym.value, &sym.name);
    for (const symbol& sym : symbols)
        if (sym.constant) record(s, "EQU", sym.value, &sym.name);
    return s;
}

output_messages symbol_file_messages(const std::string& name, FILE* out) { return file_output_messages(name, out); }
