// A program file of a batch run with the names of its NAME.sym: a debug
// file loads at its ORG and starts at its START unless --load is given; a
// HEX file keeps its own addresses and takes only the names.
#pragma once

#include <optional>
#include <string>

#include "dbg/machine/program_file.h"
#include "dbg/machine/symbol_file.h"

struct BatchProgram {
    std::string file;
    ProgramKind kind = ProgramKind::raw;
    ProgramImage image;
    SymbolTable symbols;  // empty without NAME.sym
    std::string warning;  // a note for standard error, or empty
};

// Reads file; false with a whole Russian message when it cannot be read,
// is malformed, or its NAME.sym does not parse (unless load is given: then
// the symbols are dropped with a warning).
bool load_batch_program(const std::string& file, std::optional<uint16_t> load, BatchProgram& program,
                        std::string& error);
