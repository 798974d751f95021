/*
 * Loads a .dbg program into the emulated memory at PC. load_program checks the file and copies its
 * image, debugger_load adds the steps that follow a load, and load_command lets the user pick the
 * file and chooses the loader by extension. PC itself is not changed here.
 */
#include "dbg/loader.h"

#include <vector>

#include "dbg/code_window.h"
#include "dbg/debugger.h"
#include "dbg/hex_load.h"
#include "dbg/memory_window.h"
#include "dbg/program_file.h"
#include "dbg/read_only_file.h"
#include "emu/machine_state.h"
#include "tui/file_picker.h"

namespace {

uint16_t little_endian(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

char to_lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void refresh(MemoryWindow* w) {
    if (w) memory_window_refresh(*w, 1);
}

}  // namespace

bool is_debug_file_name(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = to_lower_ascii(c);
    return ext == ".dbg";
}

// regular_size is negative for a file that cannot be used, so an empty file still passes here.
bool can_open_debug_file(const std::string& path) { return ReadOnlyFile(path.c_str()).regular_size() >= 0; }

LoadResult load_program(const std::string& path, MemoryWindow* window) {
    // The loader only reads, so a read-only debug file loads too.
    ReadOnlyFile file(path.c_str());
    const off_t size = file.regular_size();
    if (size < 0) return LoadResult::cannot_open;
    if (size < 4) return LoadResult::malformed;

    // The last four bytes hold the number of line entries, then the image length, both
    // little-endian.
    uint8_t tail[4];
    if (!file.read_at(size - 4, tail, 4)) return LoadResult::malformed;
    const uint32_t entries = little_endian(tail);
    const uint32_t length = little_endian(tail + 2);
    // A larger N would size the table's space in 16 bits and read it in 32.
    if (entries > kMaxLineEntries) return LoadResult::malformed;
    // With 5 entries and a length of 60, 4 + 60 + 20 = 84 bytes are needed; in a 100-byte file the
    // image starts at offset 36.
    const off_t needed = 4 + static_cast<off_t>(length) + 4 * static_cast<off_t>(entries);
    if (size < needed) return LoadResult::malformed;

    // The line table is not used; the image follows it directly.
    std::vector<uint8_t> image(length);
    if (length > 0 && !file.read_at(size - 4 - length, image.data(), length)) return LoadResult::malformed;

    refresh(window);
    if (window) {
        uint16_t address = machine.PC;
        // The 16-bit address wraps from FFFFh to 0000h.
        for (uint8_t byte : image) write_byte(window->memory, address++, byte);
    }
    refresh(window);
    return LoadResult::loaded;
}

// The steps after load_program run whatever its result, so a failed load also removes the
// breakpoints.
LoadResult debugger_load(Debugger& d, const std::string& path) {
    const LoadResult result = load_program(path, d.memory);
    machine.breakpoint_count = 0;
    debugger_draw_code(d, machine.PC);
    if (d.code) d.code->start_point = machine.PC;
    d.top_line = machine.PC;
    return result;
}

void load_command(Debugger& d) {
    FilePicker* picker = picker_create(PickerProgram::debugger);
    if (!picker) return;
    {
        DiskErrorGuard guard;
        const char* chosen = picker_run(picker);
        // Copied before the picker that gave the pointer is destroyed; a cancelled choice leaves
        // an empty name.
        d.file_name = chosen ? chosen : "";
    }
    picker_destroy(picker, 1);
    if (is_debug_file_name(d.file_name)) debugger_load(d, d.file_name);
    else if (is_hex_file_name(d.file_name)) debugger_load_hex(d, d.file_name);
}
