/*
 * Reads the assembler's symbol file into a SymbolTable and finds labels by address.
 * read_symbol_file locates and loads the file, parse_symbol_file cuts it into lines, and
 * parse_record takes each line apart with next_field, which shortens the line as it goes, so its
 * calls must follow the order of the fields. One bad record rejects the whole text, and the
 * caller's table is filled only after everything has parsed.
 */
#include "dbg/machine/symbol_file.h"

#include "base/hex_digits.h"
#include "dbg/machine/read_only_file.h"

namespace {

// A larger file is no symbol file of a 64 KiB program.
constexpr off_t kMaxSymbolFile = 16 << 20;

std::optional<uint16_t> parse_value(std::string_view s) {
    // Four digits, capitals only, as mras writes them.
    if (s.size() != 4 || s.find_first_of("abcdef") != std::string_view::npos) return std::nullopt;
    const std::optional<uint32_t> v = parse_hex_digits(s, 0xFFFF);
    if (!v) return std::nullopt;
    return static_cast<uint16_t>(*v);
}

// Splits off the text up to the next blank (the rest after it).
std::string_view next_field(std::string_view& s) {
    // Two blanks in a row give an empty field, which the value and number parsers refuse. Without
    // a blank the whole text is the field and the rest becomes empty.
    const size_t blank = s.find(' ');
    std::string_view field = s.substr(0, blank);
    s = blank == std::string_view::npos ? std::string_view() : s.substr(blank + 1);
    return field;
}

bool is_name(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b == 0x7F) return false;
    }
    return true;
}

// A line number: decimal digits, no leading zero, at least 1.
std::optional<uint32_t> parse_line_number(std::string_view s) {
    // Nine digits at most keep n at 999999999 or below, so it cannot overflow 32 bits.
    if (s.empty() || s.size() > 9 || s[0] == '0') return std::nullopt;
    uint32_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    return n;
}

// A file name may hold blanks but no control characters.
bool is_file_name(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < ' ' || b == 0x7F) return false;
    }
    return true;
}

enum class Kind : uint8_t { org, start, label, equ, source, line, unknown };

Kind kind_of(std::string_view word) {
    struct Name {
        std::string_view word;
        Kind kind;
    };
    static constexpr Name kKinds[] = {{"ORG", Kind::org}, {"START", Kind::start},   {"LABEL", Kind::label},
                                      {"EQU", Kind::equ}, {"SOURCE", Kind::source}, {"LINE", Kind::line}};
    for (const Name& n : kKinds)
        if (n.word == word) return n.kind;
    return Kind::unknown;
}

// Adds one record to t; false rejects the file. have_org is kept apart from t.org because 0 is a
// valid origin and cannot mark a missing ORG.
bool parse_record(std::string_view line, SymbolTable& t, bool& have_org) {
    const std::string_view word = next_field(line);
    if (word.empty()) return false;
    const Kind kind = kind_of(word);
    switch (kind) {
    case Kind::unknown: return true;  // a record of a later kind: skipped
    case Kind::source:
        if (!is_file_name(line)) return false;
        // The first SOURCE name stands; later ones are checked but not stored.
        if (t.source.empty()) t.source = std::string(line);
        return true;
    case Kind::line: {
        const std::optional<uint32_t> number = parse_line_number(next_field(line));
        const std::optional<uint16_t> address = parse_value(line);
        if (!number || !address) return false;
        t.lines.push_back({*number, *address});
        return true;
    }
    default: break;
    }
    const std::optional<uint16_t> value = parse_value(next_field(line));
    if (!value) return false;
    if (kind == Kind::org || kind == Kind::start) {
        if (!line.empty()) return false;
        if (kind == Kind::start) {
            // A repeated START overwrites the earlier value, whereas the first ORG is kept.
            t.start = *value;
        } else if (!have_org) {
            t.org = *value;
            have_org = true;
        }
        return true;
    }
    if (!is_name(line)) return false;
    (kind == Kind::label ? t.labels : t.constants).push_back({*value, std::string(line)});
    return true;
}

}  // namespace

std::optional<SymbolTable> parse_symbol_file(std::string_view text) {
    SymbolTable t;
    bool have_org = false;
    // An empty line has no record word and fails the file, but the LF ending the last record
    // leaves no such line behind.
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!parse_record(line, t, have_org)) return std::nullopt;
    }
    if (!have_org) return std::nullopt;
    t.loaded = true;
    return t;
}

SymbolFileResult read_symbol_file(const std::string& debug_path, SymbolTable& table) {
    table = SymbolTable{};
    if (debug_path.size() < 4) return SymbolFileResult::none;
    // The last four characters are dropped whatever they are: prog.dbg gives prog, then prog.sym.
    // The length test above keeps the subtraction from wrapping.
    const std::string stem = debug_path.substr(0, debug_path.size() - 4);
    for (const char* ext : {".sym", ".SYM"}) {
        ReadOnlyFile file((stem + ext).c_str());
        const off_t size = file.regular_size();
        // Only a negative size moves on to the next name; a malformed .sym ends the search without
        // trying .SYM.
        if (size < 0) continue;
        if (size > kMaxSymbolFile) return SymbolFileResult::malformed;
        std::string text(static_cast<size_t>(size), '\0');
        if (size > 0 && !file.read_at(0, reinterpret_cast<uint8_t*>(text.data()), static_cast<size_t>(size)))
            return SymbolFileResult::malformed;
        std::optional<SymbolTable> parsed = parse_symbol_file(text);
        if (!parsed) return SymbolFileResult::malformed;
        table = std::move(*parsed);
        return SymbolFileResult::loaded;
    }
    return SymbolFileResult::none;
}

const Symbol* label_at(const SymbolTable& table, uint16_t address) {
    for (const Symbol& s : table.labels)
        if (s.value == address) return &s;
    return nullptr;
}
