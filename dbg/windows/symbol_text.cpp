#include "dbg/windows/symbol_text.h"

#include "base/ascii_case.h"
#include "base/cp866.h"

const Symbol* label_named(const SymbolTable& table, std::string_view name) {
    for (const Symbol& s : table.labels)
        if (symbol_screen_text(s.name) == name) return &s;
    for (const Symbol& s : table.labels)
        if (same_ignoring_ascii_case(symbol_screen_text(s.name), name)) return &s;
    return nullptr;
}

std::string symbol_screen_text(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const char32_t ch = cp866::decode_utf8(name, i);
        if (ch == cp866::kBadUtf8) return std::string(name);
        const int b = cp866::from_unicode(ch);
        out.push_back(b < 0x20 ? '?' : static_cast<char>(b));
    }
    return out;
}
