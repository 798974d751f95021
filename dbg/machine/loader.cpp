#include "dbg/machine/loader.h"

#include <vector>

#include "base/printable_name.h"
#include "dbg/machine/cpm_console.h"
#include "dbg/machine/program_file.h"
#include "dbg/machine/read_only_file.h"

namespace {

uint16_t little_endian(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// What every load ends with: breakpoints, history and the console's text
// gone, the listing and its start point on PC; a load that placed a program
// is what a reset goes back to.
void start_after_load(DebuggerModel& model, bool loaded) {
    model.show_labels = true;
    model.source = ProgramSource{};
    history_clear(model.history);
    console_clear(model.console);
    if (loaded) program_start_capture(model.start, model.state, model.memory);
    model.clear_breakpoints();
    model.code.start_point = model.state.PC;
    model.code.top_line = model.state.PC;
    model.code.source_top = UINT32_MAX;
}

}  // namespace

bool is_debug_file_name(const std::string& name) { return program_kind(name) == ProgramKind::debug; }

bool debug_file_code_length(uint64_t file_size, const uint8_t tail[4], uint32_t& length) {
    if (file_size < 4) return false;
    const uint32_t entries = little_endian(tail);
    length = little_endian(tail + 2);
    // A larger N would size the table's space in 16 bits and read it in 32.
    return entries <= kMaxLineEntries && file_size >= 4 + uint64_t{length} + 4 * uint64_t{entries};
}

bool can_open_debug_file(const std::string& path) { return ReadOnlyFile(path.c_str()).regular_size() >= 0; }

LoadResult load_program(const std::string& path, EmulatedMemory& memory, uint16_t address) {
    // The loader only reads, so a read-only debug file loads too.
    ReadOnlyFile file(path.c_str());
    const off_t size = file.regular_size();
    if (size < 0) return LoadResult::cannot_open;
    if (size < 4) return LoadResult::malformed;

    uint8_t tail[4];
    if (!file.read_at(size - 4, tail, 4)) return LoadResult::malformed;
    uint32_t length = 0;
    if (!debug_file_code_length(static_cast<uint64_t>(size), tail, length)) return LoadResult::malformed;

    // The line table is not used; the image follows it directly.
    std::vector<uint8_t> image(length);
    if (length > 0 && !file.read_at(size - 4 - length, image.data(), length)) return LoadResult::malformed;

    for (uint8_t byte : image) write_byte(memory, address++, byte);
    return LoadResult::loaded;
}

LoadResult model_load(DebuggerModel& model, const std::string& path, SymbolFileResult* symbols) {
    const SymbolFileResult sym = read_symbol_file(path, model.symbols);
    if (symbols) *symbols = sym;
    const uint16_t address = model.symbols.loaded ? model.symbols.org : model.state.PC;
    const LoadResult result = load_program(path, model.memory, address);
    if (result != LoadResult::loaded) model.symbols = SymbolTable{};
    else if (model.symbols.loaded) model.state.PC = model.symbols.start.value_or(model.symbols.org);
    start_after_load(model, result == LoadResult::loaded);
    if (result == LoadResult::loaded) model.source = program_source_read(path, model.symbols, address);
    return result;
}

namespace {

// A HEX or .com file at its own addresses through the program-file reader.
// Neither has labels, and the old program's history is not this one's.
bool load_placed(DebuggerModel& model, const std::string& path, ProgramKind kind, std::string* why) {
    ProgramImage image;
    std::string error;
    const bool loaded = read_program_file(path, kind, 0, image, error);
    if (loaded) {
        if (kind == ProgramKind::com) {
            // As the batch run sets a .com up: the console at 0005h, and the
            // word a top-level RET pops ending the program as the warm boot.
            cpm_console_install(model.memory);
            const uint16_t exit = cpm_exit_word(model.cpu);
            write_byte(model.memory, kCpmMemoryTop, exit & 0xFF);
            write_byte(model.memory, kCpmMemoryTop + 1, exit >> 8);
            model.state.SP = kCpmMemoryTop;
            model.console.enabled = true;
        }
        place_program(image, model.memory);
        model.state.PC = image.entry;
    } else if (why) {
        // The reader's message names the whole path first; the reason alone is given back.
        const std::string named = printable_name(path) + ": ";
        *why = error.compare(0, named.size(), named) == 0 ? error.substr(named.size()) : error;
    }
    model.symbols = SymbolTable{};
    start_after_load(model, loaded);
    return loaded;
}

}  // namespace

bool model_load_hex(DebuggerModel& model, const std::string& path, std::string* why) {
    return load_placed(model, path, ProgramKind::hex, why);
}

bool model_load_com(DebuggerModel& model, const std::string& path, std::string* why) {
    return load_placed(model, path, ProgramKind::com, why);
}

void model_reset(DebuggerModel& model) {
    program_start_restore(model.start, model.state, model.memory);
    history_clear(model.history);
    console_clear(model.console);
    model.code.top_line = model.state.PC;
}
