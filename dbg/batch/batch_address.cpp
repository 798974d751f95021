/*
 * Turns an address typed by the user into a 16-bit value. resolve_address passes the text to
 * base_and_offset, which tries it as a name, then as a number or a base with an offset, and words
 * the error if that fails. On failure value is left untouched.
 */
#include "dbg/batch/batch_address.h"

#include "base/ascii_case.h"
#include "base/hex_digits.h"
#include "base/printable_name.h"

namespace {

const Symbol* find_name(const std::vector<Symbol>& list, std::string_view name) {
    for (const Symbol& s : list)
        if (same_ignoring_ascii_case(s.name, name)) return &s;
    return nullptr;
}

// Labels are searched first, so a label hides a constant of the same name.
bool name_value(const SymbolTable& symbols, std::string_view name, uint16_t& value) {
    const Symbol* s = find_name(symbols.labels, name);
    if (!s) s = find_name(symbols.constants, name);
    if (!s) return false;
    value = s->value;
    return true;
}

// A name alone, or a name or number and its offset; false when text is neither.
bool base_and_offset(std::string_view text, const SymbolTable& symbols, uint16_t& value) {
    if (name_value(symbols, text, value)) return true;
    // The whole text was tried first, so a name containing a sign is still found. Only the last
    // sign splits: "a-b+10" is the name "a-b" plus 10h.
    const size_t sign = text.find_last_of("+-");
    if (sign == std::string_view::npos || sign == 0) return parse_hex_value(text, 0xFFFF, value);
    uint16_t base = 0, offset = 0;
    if (!parse_hex_value(text.substr(sign + 1), 0xFFFF, offset)) return false;
    const std::string_view head = text.substr(0, sign);
    if (!name_value(symbols, head, base) && !parse_hex_value(head, 0xFFFF, base)) return false;
    // The sum is cut to 16 bits: FFFFh+2 gives 0001h, and 0-1 gives FFFFh.
    value = static_cast<uint16_t>(text[sign] == '+' ? base + offset : base - offset);
    return true;
}

}  // namespace

std::string quoted_text(std::string_view text) { return "«" + printable_name(text) + "»"; }

bool parse_hex_value(std::string_view text, uint32_t limit, uint16_t& value) {
    // One trailing h at most is dropped: "0Ah" is read as "0A", giving 10.
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) text.remove_suffix(1);
    const std::optional<uint32_t> v = parse_hex_digits(text, limit);
    if (!v) return false;
    value = static_cast<uint16_t>(*v);
    return true;
}

bool resolve_address(std::string_view option, std::string_view text, const SymbolTable& symbols, uint16_t& value,
                     std::string& error) {
    if (base_and_offset(text, symbols, value)) return true;
    error = std::string(option) + ": неверный адрес " + quoted_text(text) +
            (symbols.loaded ? ": нет такого имени в файле меток, и это не шестнадцатеричное число от 0 до FFFFh"
                            : ": нужно шестнадцатеричное от 0 до FFFFh (файла меток нет)");
    return false;
}
