#include "asm/symbol_file_writer.h"

#include <cstring>

#include "asm/messages.h"
#include "asm/output_file.h"

namespace {

void record(std::string& s, const char* kind, uint16_t value, const std::string* name) {
    char head[24];
    std::snprintf(head, sizeof head, "%s %04X", kind, unsigned(value));
    s += head;
    if (name) s += ' ' + *name;
    s += '\n';
}

}  // namespace

std::string symbol_file_bytes(uint16_t origin, std::optional<uint16_t> start,
                              const std::vector<symbol>& symbols) {
    std::string s;
    record(s, "ORG", origin, nullptr);
    if (start) record(s, "START", *start, nullptr);
    for (const symbol& sym : symbols)
        if (!sym.constant) record(s, "LABEL", sym.value, &sym.name);
    for (const symbol& sym : symbols)
        if (sym.constant) record(s, "EQU", sym.value, &sym.name);
    return s;
}

int write_symbol_file(const char* name, uint16_t origin, std::optional<uint16_t> start,
                      const std::vector<symbol>& symbols, FILE* out) {
    output_file file;
    if (!file.create(name)) {
        say<msg::cannot_open_file>(out, file_name{name});
        return 0;
    }
    if (!file.write_and_close(symbol_file_bytes(origin, start, symbols))) {
        say<msg::write_failed>(out, file_name{name}, std::strerror(file.error()));
        return 0;
    }
    return 1;
}
