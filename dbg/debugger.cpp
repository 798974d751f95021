/*
 * Runs the debugger from start-up to exit around one Debugger record and the global machine.
 * debugger_main calls debugger_start, repeats debugger_loop_once until it gives false, then calls
 * debugger_exit. A key read by the loop and an item chosen in the menu both go through
 * run_binding, which finds them in one table and calls a handler with the record. The record owns
 * the windows, whose pointers may be null, so they are tested before a window is used. d.command
 * holds the last command, and Alt+X stored there ends the loop.
 */
#include "dbg/debugger.h"

#include <cstdio>
#include <string>

#include "dbg/about_box.h"
#include "dbg/code_window.h"
#include "dbg/help_path.h"
#include "dbg/help_viewer.h"
#include "dbg/loader.h"
#include "dbg/memory_window.h"
#include "dbg/menu_setup.h"
#include "dbg/ports_window.h"
#include "dbg/register_window.h"
#include "dbg/run_control.h"
#include "dbg/save_failed_box.h"
#include "dbg/saved_state.h"
#include "dbg/status_line.h"
#include "dbg/trace_dialog.h"
#include "emu/machine_state.h"
#include "tui/cp866.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace {

constexpr Cell kBackground = make_cell(0xB0, 0x71);  // ░ blue on light grey
constexpr Cell kBlank = make_cell(' ', 0x07);

const char* const kBanner =
    "\n\n"
    "  Отладчик-симулятор микропроцессора К580ВМ80\n"
    "  Версия 1.00b\n"
    "\n";
const char* const kCannotOpen = "\n\n\nНе могу открыть файл: ";

// Flushed at once, so the text does not wait in the stdio buffer while the screen is open.
void print_banner() {
    std::fputs(kBanner, stdout);
    std::fflush(stdout);
}

// ---- commands --------------------------------------------------------------

void open_menu(Debugger& d);

// Nothing is closed here: debugger_loop_once compares d.command with Alt+X after the handler
// returns, and debugger_main then does the closing.
void exit_program(Debugger& d) { d.command = key::AltX; }

void load(Debugger& d) { load_command(d); }

// The listing is disassembled from the memory just edited, so it is drawn again from the same top
// line.
void edit_memory(Debugger& d) {
    if (d.memory) memory_window_edit(*d.memory);
    debugger_draw_code(d, d.top_line);
}

// With top_line 0100h and PC edited to 0200h, the listing is drawn from 0200h, but the next Down
// steps on from 0100h.
void edit_registers(Debugger& d) {
    const uint16_t pc = machine.PC;
    if (d.registers) register_window_edit(*d.registers);
    if (d.ports) ports_window_draw(*d.ports, 1);
    // A changed PC is shown at once; top_line stays, so Up and Down go on from it.
    debugger_draw_code(d, machine.PC != pc ? machine.PC : d.top_line);
}

void edit_ports(Debugger& d) {
    if (d.ports) ports_window_edit(*d.ports);
    if (d.registers) register_window_draw(*d.registers, 1);
}

void registers_hex(Debugger& d) {
    if (d.registers) register_window_set_radix(*d.registers, 16);
}
void ports_hex(Debugger& d) {
    if (d.ports) ports_window_set_radix(*d.ports, 16);
}
void registers_bin(Debugger& d) {
    if (d.registers) register_window_set_radix(*d.registers, 2);
}
void ports_bin(Debugger& d) {
    if (d.ports) ports_window_set_radix(*d.ports, 2);
}

// The window code moves d.top_line through the reference and redraws; without a code window the
// top line stays as it was.
void scroll_up(Debugger& d) {
    if (d.code) code_window_scroll_up(*d.code, debugger_memory(d), d.top_line);
}
void scroll_down(Debugger& d) {
    if (d.code) code_window_scroll_down(*d.code, debugger_memory(d), d.top_line);
}

// last_start_point lives in the record because a cancelled prompt falls back on the address
// accepted at an earlier use.
void start_point(Debugger& d) {
    if (d.code) code_window_start_point_command(*d.code, debugger_memory(d), d.top_line, d.last_start_point);
}
// With the stop on, a step back from an address at or below start_point gives start_point itself.
void stop_at_start(Debugger& d) {
    if (d.code) code_window_set_stop_at_start(*d.code, 1);
}
void allow_above_start(Debugger& d) {
    if (d.code) code_window_set_stop_at_start(*d.code, 0);
}

void trace_options(Debugger&) {
    if (TraceOptionsDialog* dialog = trace_dialog_create()) {
        trace_dialog_run(dialog);
        trace_dialog_destroy(dialog, 1);
    }
}

void save_state(Debugger&) {
    if (!saved_state_save()) show_save_failed_box();
}

// The top line goes by address, so the restore can change the debugger's own copy; the window
// pointers may be null.
void restore_state(Debugger& d) {
    SavedStateViews views;
    views.code = d.code;
    views.registers = d.registers;
    views.ports = d.ports;
    views.memory = d.memory;
    views.top_line = &d.top_line;
    saved_state_restore(views);
}

// The path string stays alive until the viewer is destroyed. When no viewer can be made, the
// command does nothing.
void show_help(const char* name) {
    const std::string path = help_path(name);
    if (HelpViewer* viewer = help_create(path.c_str())) {
        help_run(viewer);
        help_destroy(viewer, 1);
    }
}
void help_debugger(Debugger&) { show_help("mrdb.hlp"); }
void help_assembler(Debugger&) { show_help("mras.hlp"); }

void about(Debugger&) {
    if (AboutBox* box = about_show()) about_destroy(box, 1);
}

// ---- the command table -----------------------------------------------------

enum class Source : uint8_t { key, menu };

// Key codes and menu ids share one 16-bit field, so source must match as well before an entry
// counts.
struct Binding {
    Source source;
    uint16_t code;  // a KeyCode or a menu item id
    void (*run)(Debugger&);
};

// Alt+X (2D00h) has no entry: the loop ends on it after any command.
// clang-format off
const Binding kBindings[] = {
    {Source::key,  key::F10,    open_menu},
    {Source::key,  key::F1,     help_debugger},
    {Source::key,  key::AltM,   edit_memory},
    {Source::key,  key::AltR,   edit_registers},
    {Source::key,  key::AltF,   edit_ports},
    {Source::key,  key::AltP,   edit_ports},
    {Source::key,  key::Enter,  breakpoint_command},
    {Source::key,  key::CtrlF8, breakpoint_command},
    {Source::key,  key::AltL,   load},
    {Source::key,  key::F3,     load},
    {Source::key,  key::Up,     scroll_up},
    {Source::key,  key::Down,   scroll_down},
    {Source::key,  key::AltC,   reset_cycle_counter},
    {Source::key,  key::CtrlF9, full_speed_run},
    {Source::key,  key::F9,     animated_trace},
    {Source::key,  key::AltG,   animated_trace},
    {Source::key,  key::AltO,   trace_options},
    {Source::key,  key::F7,     single_step},
    {Source::key,  key::F8,     single_step},
    {Source::key,  key::AltQ,   exit_program},

    {Source::menu, 11, load},
    {Source::menu, 13, exit_program},
    {Source::menu, 21, edit_memory},
    {Source::menu, 22, edit_ports},
    {Source::menu, 23, edit_registers},
    {Source::menu, 24, registers_hex},
    {Source::menu, 25, ports_hex},
    {Source::menu, 26, registers_bin},
    {Source::menu, 27, ports_bin},
    {Source::menu, 31, single_step},
    {Source::menu, 32, trace_options},
    {Source::menu, 33, animated_trace},
    {Source::menu, 34, breakpoint_command},
    {Source::menu, 35, full_speed_run},
    {Source::menu, 36, reset_cycle_counter},
    {Source::menu, 41, start_point},
    {Source::menu, 42, stop_at_start},
    {Source::menu, 43, allow_above_start},
    {Source::menu, 45, save_state},
    {Source::menu, 46, restore_state},
    {Source::menu, 51, help_debugger},
    {Source::menu, 52, about},
    {Source::menu, 53, help_assembler},
};
// clang-format on

void run_binding(Debugger& d, Source source, uint16_t code) {
    // The first matching entry runs and ends the search. A code without an entry, such as menu id
    // 12, does nothing.
    for (const Binding& b : kBindings)
        if (b.source == source && b.code == code) {
            b.run(d);
            return;
        }
}

// The menu's result replaces F10 in d.command before its handler runs. This order matters: item 13
// runs exit_program, whose Alt+X would be lost if the result were stored afterwards. The cleared
// status line is drawn again by debugger_loop_once.
void open_menu(Debugger& d) {
    if (!d.menu) return;
    status_line_clear();
    d.command = menu_run(d.menu);
    run_binding(d, Source::menu, d.command);
}

// ---- start-up and exit -----------------------------------------------------

void destroy_windows(Debugger& d) {
    if (d.memory) memory_window_destroy(d.memory, 1);
    if (d.ports) ports_window_destroy(d.ports, 1);
    if (d.registers) register_window_destroy(d.registers, 1);
    if (d.menu) menu_destroy(d.menu, 1);
    if (d.code) code_window_destroy(d.code, 1);
    // Null pointers make a second call harmless, and debugger_memory then falls back on no_memory
    // instead of a deleted window.
    d.memory = nullptr;
    d.ports = nullptr;
    d.registers = nullptr;
    d.menu = nullptr;
    d.code = nullptr;
}

void blank_screen() { scr_fill(kBlank, 0, 0, kScreenRows - 1, kScreenCols - 1); }

// The debug file named on the command line cannot be opened: the message on
// the blanked screen, and again on standard output once the screen is given
// back, since a terminal's alternate screen vanishes with it.
void end_cannot_open(Debugger& d, const std::string& name) {
    // The screen gets the message in code page 866, standard output gets it in UTF-8. The name is
    // an argument and not part of the format, so a % in it is printed as it stands.
    const std::string text = cp866::from_utf8(kCannotOpen);
    destroy_windows(d);
    blank_screen();
    scr_set_attr(0x07);
    scr_printf("%s%s\n", text.c_str(), name.c_str());
    scr_show_cursor();
    scr_close();
    std::fputs((kCannotOpen + name + "\n").c_str(), stdout);
    print_banner();
}

void create_windows(Debugger& d) {
    d.memory = memory_window_create();
    d.registers = register_window_create();
    d.ports = ports_window_create();
    d.code = code_window_create();
    // Backward steps walk forward from start_point, so it starts at PC, where an instruction
    // begins; top_line gets the same address below.
    if (d.code) d.code->start_point = machine.PC;
    // The radix has to be set before the first draws below, which show the values.
    if (d.registers) d.registers->radix = 16;
    if (d.ports) d.ports->radix = 16;
    d.top_line = machine.PC;
    if (d.ports) ports_window_draw(*d.ports, 1);
    if (d.registers) register_window_draw(*d.registers, 1);
    debugger_draw_code(d, machine.PC);
    if (d.memory) {
        memory_window_refresh(*d.memory, 1);
        memory_window_refresh(*d.memory, 1);
    }
}

}  // namespace

// The emulated memory is part of the memory window's record, so the reference is good only while
// that window exists. Without the window, no_memory stands in and callers need no test.
EmulatedMemory& debugger_memory(Debugger& d) { return d.memory ? d.memory->memory : d.no_memory; }

// Leaves d.top_line alone: a caller that wants scrolling to go on from address sets it too, as
// debugger_load does.
void debugger_draw_code(Debugger& d, uint16_t address) {
    if (d.code) code_window_draw(*d.code, debugger_memory(d), address);
}

// Does not store the key in d.command; the caller does that first, because open_menu and
// exit_program overwrite it.
void debugger_run_key(Debugger& d, KeyCode key) { run_binding(d, Source::key, key); }

void debugger_run_menu_id(Debugger& d, uint16_t id) { run_binding(d, Source::menu, id); }

// True means that the caller must finish with debugger_exit. False means that the screen is not
// open and d.exit_status is set, so debugger_exit must not follow.
bool debugger_start(Debugger& d, int argc, char** argv) {
    // The reset comes first because create_windows takes PC from the machine for the listing and
    // the start point.
    machine_reset(machine);
    d.command = 0;
    print_banner();
    if (!scr_open()) {
        // The screen layer has said why on standard error.
        d.exit_status = kExitCannotOpen;
        return false;
    }
    scr_hide_cursor();
    scr_fill(kBackground, 0, 0, kScreenRows - 1, kScreenCols - 1);
    create_windows(d);
    d.menu = menu_setup_build();
    if (d.menu) menu_draw_bar(d.menu, false, false);
    status_line_draw();
    // A file is taken only when there is exactly one argument. One that opens but does not end in
    // .dbg is just remembered in file_name.
    if (argc == 2) {
        const std::string name = argv[1];
        if (!can_open_debug_file(name)) {
            end_cannot_open(d, name);
            d.exit_status = kExitCannotOpen;
            return false;
        }
        d.file_name = name;
        if (is_debug_file_name(d.file_name)) debugger_load(d, d.file_name);
    }
    return true;
}

bool debugger_loop_once(Debugger& d) {
    // Blocks until a key waits: nothing else happens between keys.
    kbd_wait(-1);
    // If no key is there after the wait, d.command keeps its value and the loop goes on.
    if (kbd_peek() != 0) {
        d.command = kbd_read();
        debugger_run_key(d, d.command);
        status_line_draw();
    }
    return d.command != key::AltX;
}

// For use after a debugger_start that gave true; the windows are destroyed while the screen is
// still open.
void debugger_exit(Debugger& d) {
    destroy_windows(d);
    blank_screen();
    scr_show_cursor();
    scr_close();
    print_banner();
}

int debugger_main(int argc, char** argv) {
    Debugger d;
    if (!debugger_start(d, argc, argv)) return d.exit_status;
    while (debugger_loop_once(d)) {
    }
    debugger_exit(d);
    return d.exit_status;
}
