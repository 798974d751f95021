// NAME.sym, the assembler's symbol file beside NAME.dbg: where the code
// starts (ORG), where it is entered (START), and its labels and constants.
// ASCII, one record a line, LF (a CR before it is allowed), fields separated
// by one blank, values as four uppercase hexadecimal digits:
//
//   ORG 0100
//   START 0100
//   LABEL 0103 LOOP
//   EQU 0080 PORT
//   SOURCE prog.asm
//   LINE 12 0103
//
// Only labels are addresses; EQU constants are read and kept apart. SOURCE
// names the source file (the rest of the line, blanks allowed); LINE gives
// the first address of a source line that placed bytes (the line number in
// decimal, from 1). Records of other kinds are skipped, so files with records
// added later still load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Symbol {
    uint16_t value;
    std::string name;  // as written in the source
};

// One source line that placed bytes: its number (from 1) and first address.
struct SourceLine {
    uint32_t line;
    uint16_t address;
};

struct SymbolTable {
    bool loaded = false;  // a well-formed file was read
    uint16_t org = 0;
    std::optional<uint16_t> start;
    std::vector<Symbol> labels;     // in file order
    std::vector<Symbol> constants;  // EQU records, in file order
    std::string source;             // the SOURCE record's name; empty without one
    std::vector<SourceLine> lines;  // LINE records, in file order
};

// The file's text as a table; nothing when a record does not parse or there
// is no ORG record.
std::optional<SymbolTable> parse_symbol_file(std::string_view text);

enum class SymbolFileResult : uint8_t { none, loaded, malformed };

// NAME.sym (or NAME.SYM) beside debug_path, read into table when well formed;
// table is emptied otherwise.
SymbolFileResult read_symbol_file(const std::string& debug_path, SymbolTable& table);

// The first label in file order whose value is address, or null.
const Symbol* label_at(const SymbolTable& table, uint16_t address);
