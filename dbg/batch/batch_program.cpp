/*
 * Loads a program in a fixed order: the symbol file first, because for a debug file it supplies
 * the load address and the start, then the program itself. A load address given by the caller wins
 * over the symbols, but the names are still read.
 */
#include "dbg/batch/batch_program.h"

#include "base/printable_name.h"

bool load_batch_program(const std::string& file, std::optional<uint16_t> load, BatchProgram& p, std::string& error) {
    p = BatchProgram{};
    p.file = file;
    p.kind = program_kind(file);
    if (load && (p.kind == ProgramKind::com || p.kind == ProgramKind::hex)) {
        error = "--load: файлы .com и .hex загружаются по своим адресам";
        return false;
    }
    uint16_t load_at = load.value_or(0);
    std::optional<uint16_t> entry;
    if (p.kind == ProgramKind::debug || p.kind == ProgramKind::hex) {
        const SymbolFileResult found = read_symbol_file(file, p.symbols);
        if (found == SymbolFileResult::malformed) {
            const std::string note = "файл меток рядом с " + printable_name(file) + " испорчен и не читается";
            // A .hex holds its own addresses and start, so only the names are lost;
            // a .dbg would load at the wrong address.
            if (!load && p.kind == ProgramKind::debug) {
                error = note + " (с --load АДРЕС программа загрузится без него)";
                return false;
            }
            p.warning = note + ": имена не известны";
        } else if (found == SymbolFileResult::loaded && p.kind == ProgramKind::debug && !load) {
            load_at = p.symbols.org;
            // Without a START the program starts at its ORG, so an ORG of 0100 serves as both.
            entry = p.symbols.start.value_or(p.symbols.org);
        }
    }
    if (!read_program_file(file, p.kind, load_at, p.image, error)) return false;
    // Set after the read, since read_program_file is what receives the image.
    if (entry) p.image.entry = *entry;
    return true;
}
