/*
 * Reads an Intel HEX file into an image and, only when that succeeds, places it in memory and sets
 * PC to its entry. Either way the breakpoint count is zeroed and the code view restarts from PC.
 */
#include "dbg/hex_load.h"

#include "dbg/code_window.h"
#include "dbg/debugger.h"
#include "dbg/memory_window.h"
#include "dbg/program_file.h"
#include "dbg/register_window.h"
#include "emu/machine_state.h"

bool debugger_load_hex(Debugger& d, const std::string& path) {
    ProgramImage image;
    std::string error;
    const bool loaded = read_program_file(path, ProgramKind::hex, 0, image, error);
    if (loaded) {
        place_program(image, debugger_memory(d));
        machine.PC = image.entry;
    }
    if (d.memory) memory_window_refresh(*d.memory, 1);
    if (d.registers) register_window_draw(*d.registers, 1);
    machine.breakpoint_count = 0;
    debugger_draw_code(d, machine.PC);
    if (d.code) d.code->start_point = machine.PC;
    d.top_line = machine.PC;
    return loaded;
}
