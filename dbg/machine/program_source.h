// The source of the loaded program, for the code window's source views: its
// lines as the screen shows them, and which addresses each line placed. The
// addresses come from NAME.sym's LINE records, or, for a NAME.sym without
// them, from the debug file's own line table (instructions only). A line's
// bytes run from its address to the next line's address, the last line's to
// the end of the code image.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbg/machine/symbol_file.h"

struct ProgramSourceLine {
    std::string text;                 // CP866, tabs expanded
    std::optional<uint16_t> address;  // the first byte the line placed
    uint16_t end = 0;                 // one past its last byte (wraps at 64 KiB)
    bool data = false;                // DB, DW or DS: shown as data, never disassembled
};

struct ProgramSource {
    bool loaded = false;
    std::string path;                      // the file read
    std::vector<ProgramSourceLine> lines;  // in file order: line n is lines[n - 1]
    std::vector<uint32_t> by_address;      // indexes of the lines with an address, by address
    bool newer_than_program = false;       // changed after the debug file was written
};

// The source beside the debug file at debug_path: the file the SOURCE record
// names (looked for beside the debug file, then as given), else NAME.asm
// (or NAME.ASM). load_address is where the code image went (for the debug
// file's own line table). Empty (not loaded) when no source can be read.
ProgramSource program_source_read(const std::string& debug_path, const SymbolTable& symbols, uint16_t load_address);

// A source from its bytes and the addresses its lines placed (line numbers
// from 1; unknown lines are left out); the last placed line's bytes run to
// image_end (one past the image, counted past FFFF when it wraps).
ProgramSource program_source_make(std::string_view bytes, const std::vector<SourceLine>& placed, uint32_t image_end);

// The index of the line whose bytes hold address, if any.
std::optional<uint32_t> source_line_holding(const ProgramSource& source, uint16_t address);
// The index of the line whose first byte is at address, if any.
std::optional<uint32_t> source_line_starting(const ProgramSource& source, uint16_t address);
// The first line at or after index that has an address.
std::optional<uint32_t> next_addressed_line(const ProgramSource& source, uint32_t index);
// True when the line's bytes hold address.
bool source_line_holds(const ProgramSourceLine& line, uint16_t address);
