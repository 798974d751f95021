/*
 * Places the debugger's four windows and rebuilds them for a new screen size. debugger_lay_out
 * reads the settings that live in the windows, closes them, fills the background, opens new ones,
 * puts the settings back and only then draws. All state passes through Debugger, whose window
 * pointers are null while the windows are closed.
 */
#include "dbg/app/window_layout.h"

#include "dbg/windows/code_window.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "dbg/windows/status_line.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace {

constexpr Cell kBackground = make_cell(0xB0, 0x71);  // ░ blue on light grey

}  // namespace

void debugger_fill_background() { scr_fill(kBackground, 0, 0, scr_rows() - 1, scr_cols() - 1); }

// The four windows where the layout for the screen's size puts them.
void debugger_open_windows(Debugger& d) {
    d.layout = screen_layout(scr_rows(), scr_cols());
    d.laid_out_at = scr_size_changes();
    const ScreenLayout& l = d.layout;
    d.memory = memory_window_create(d.model, {l.memory, l.memory_bytes_per_row, l.memory_characters}, nullptr);
    d.registers = register_window_create(d.model, l.registers.top, l.registers.left, nullptr);
    d.ports = ports_window_create(d.model, l.ports.top, l.ports.left, nullptr);
    d.code = code_window_create(d.model, l.code, nullptr);
}

// Each pointer is tested and then nulled, so a second call, or one with only some windows open,
// does nothing for those already closed.
void debugger_close_windows(Debugger& d) {
    if (d.code) code_window_destroy(d.code, Disposal::delete_object);
    if (d.ports) ports_window_destroy(d.ports, Disposal::delete_object);
    if (d.registers) register_window_destroy(d.registers, Disposal::delete_object);
    if (d.memory) memory_window_destroy(d.memory, Disposal::delete_object);
    d.code = nullptr;
    d.ports = nullptr;
    d.registers = nullptr;
    d.memory = nullptr;
}

void debugger_lay_out(Debugger& d) {
    // What the windows themselves hold survives the move.
    const uint16_t register_radix = d.registers ? d.registers->radix : 16;
    // The defaults, 16 here and 0 for top, serve a window that was not open, and are then given to
    // the new one.
    const uint16_t ports_radix = d.ports ? d.ports->radix : 16;
    const uint16_t memory_top = d.memory ? d.memory->top : 0;
    debugger_close_windows(d);
    debugger_fill_background();
    // Opening takes the register and ports snapshots; the ones held are kept.
    const MachineState registers_then = d.model.snapshot.registers, ports_then = d.model.snapshot.ports;
    debugger_open_windows(d);
    // Restored before the draws below, which are told to keep the snapshot, so a new layout does
    // not replace the values held.
    d.model.snapshot.registers = registers_then;
    d.model.snapshot.ports = ports_then;
    if (d.registers) d.registers->radix = register_radix;
    if (d.ports) d.ports->radix = ports_radix;
    if (d.memory) d.memory->top = memory_top;
    if (d.ports) ports_window_draw(*d.ports, Snapshot::keep);
    if (d.registers) register_window_draw(*d.registers, Snapshot::keep);
    if (d.memory) memory_window_refresh(*d.memory, Snapshot::keep);
    // The code window's top line lives in the model, not in the window, so nothing had to be saved
    // for it.
    debugger_draw_code(d, d.model.code.top_line);
    debugger_draw_console(d);
    if (d.menu) menu_draw_bar(d.menu, false, false);
    debugger_draw_status(d);
}
