#include "dbg/app/debugger.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/printable_name.h"
#include "dbg/app/command_ids.h"
#include "dbg/app/help_path.h"
#include "dbg/app/menu_setup.h"
#include "dbg/app/program_picker.h"
#include "dbg/app/run_control.h"
#include "dbg/app/saved_state_restore.h"
#include "dbg/machine/loader.h"
#include "dbg/machine/program_file.h"
#include "dbg/windows/about_box.h"
#include "dbg/windows/code_window.h"
#include "dbg/windows/goto_prompt.h"
#include "dbg/windows/help_viewer.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "dbg/windows/save_failed_box.h"
#include "dbg/windows/stack_box.h"
#include "dbg/windows/status_line.h"
#include "dbg/windows/trace_dialog.h"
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
const char* const kBadSymbolFile = " Файл меток (.sym) испорчен и не прочитан: программа загружена без него";

void print_banner() {
    std::fputs(kBanner, stdout);
    std::fflush(stdout);
}

// ---- commands --------------------------------------------------------------

void open_menu(Debugger& d);

void exit_program(Debugger& d) { d.command = key::AltX; }

// The picker, then a load when the chosen name is a debug file name. Esc
// loads nothing and keeps the breakpoints.
void load(Debugger& d) {
    d.file_name = pick_program_file();
    if (is_debug_file_name(d.file_name)) debugger_load(d, d.file_name);
    else if (is_hex_file_name(d.file_name)) debugger_load_hex(d, d.file_name);
}

// An edit that changed the machine starts a new back-trace history.
bool same_machine(const MachineState& a, const MachineState& b) {
    return a.A == b.A && a.B == b.B && a.C == b.C && a.D == b.D && a.E == b.E && a.H == b.H && a.L == b.L &&
           a.F == b.F && a.PC == b.PC && a.SP == b.SP && a.port_80 == b.port_80 && a.port_81 == b.port_81 &&
           a.port_83 == b.port_83 && a.cycle_count == b.cycle_count && a.last_opcode == b.last_opcode;
}

std::vector<uint8_t> memory_bytes(const EmulatedMemory& m) {
    std::vector<uint8_t> bytes(0x10000);
    for (uint32_t a = 0; a < 0x10000; ++a) bytes[a] = read_byte(m, static_cast<uint16_t>(a));
    return bytes;
}

void edit_memory(Debugger& d) {
    const std::vector<uint8_t> before = memory_bytes(d.model.memory);
    if (d.memory) memory_window_edit(*d.memory);
    if (memory_bytes(d.model.memory) != before) history_clear(d.model.history);
    debugger_draw_code(d, d.model.code.top_line);
}

void edit_registers(Debugger& d) {
    const MachineState before = d.model.state;
    const uint16_t pc = d.model.state.PC;
    if (d.registers) register_window_edit(*d.registers);
    if (!same_machine(before, d.model.state)) history_clear(d.model.history);
    if (d.ports) ports_window_draw(*d.ports, 1);
    // A changed PC is shown at once; top_line stays, so Up and Down go on from it.
    debugger_draw_code(d, d.model.state.PC != pc ? d.model.state.PC : d.model.code.top_line);
}

void edit_ports(Debugger& d) {
    const MachineState before = d.model.state;
    if (d.ports) ports_window_edit(*d.ports);
    if (!same_machine(before, d.model.state)) history_clear(d.model.history);
    if (d.registers) register_window_draw(*d.registers, 1);
}

// Ctrl+G in the code window: the top line moves to a label or an address.
void go_to(Debugger& d) {
    const GotoAnswer a = ask_goto(d.model.symbols);
    if (a.given && !a.address) set_status_message(d, goto_unknown_message(a.text));
    if (a.address) d.model.code.top_line = *a.address;
    debugger_draw_code(d, d.model.code.top_line);
}

void show_stack(Debugger& d) {
    stack_box_run(d.model);
    debugger_draw_code(d, d.model.code.top_line);
}

void toggle_labels(Debugger& d) {
    d.model.show_labels = !d.model.show_labels;
    menu_set_mark(d.menu, command::show_labels, d.model.show_labels);
    debugger_draw_code(d, d.model.code.top_line);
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

void scroll_up(Debugger& d) {
    if (d.code) code_window_scroll_up(*d.code);
}
void scroll_down(Debugger& d) {
    if (d.code) code_window_scroll_down(*d.code);
}

void start_point(Debugger& d) {
    if (d.code) code_window_start_point_command(*d.code, d.last_start_point);
}
void stop_at_start(Debugger& d) {
    if (d.code) code_window_set_stop_at_start(*d.code, 1);
}
void allow_above_start(Debugger& d) {
    if (d.code) code_window_set_stop_at_start(*d.code, 0);
}

void trace_options(Debugger& d) {
    if (TraceOptionsDialog* dialog = trace_dialog_create(d.model.trace)) {
        trace_dialog_run(dialog);
        trace_dialog_destroy(dialog, 1);
    }
}

// The marks of the two model items and the register window's frame text
// follow the model.
void show_cpu_model(Debugger& d) {
    menu_set_mark(d.menu, command::cpu_kit, d.model.cpu == CpuModel::kit);
    menu_set_mark(d.menu, command::cpu_exact, d.model.cpu == CpuModel::exact);
    if (d.registers) register_window_draw(*d.registers, 0);
}

void choose_cpu_kit(Debugger& d) {
    d.model.cpu = CpuModel::kit;
    show_cpu_model(d);
}
void choose_cpu_exact(Debugger& d) {
    d.model.cpu = CpuModel::exact;
    show_cpu_model(d);
}

void save_state(Debugger& d) {
    if (!saved_state_save(d.model)) show_save_failed_box();
}

void restore_state(Debugger& d) {
    SavedStateViews views;
    views.code = d.code;
    views.registers = d.registers;
    views.ports = d.ports;
    saved_state_restore(d.model, views);
    history_clear(d.model.history);
    show_cpu_model(d);
}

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
    {Source::key,  key::F8,     step_over},
    {Source::key,  key::F4, run_to_line},
    {Source::key,  key::AltF8, run_until_return},
    {Source::key,  key::AltF4, step_back},
    {Source::key,  key::AltF9, real_time_run},
    {Source::key,  key::CtrlG, go_to},
    {Source::key,  key::AltS, show_stack},
    {Source::key,  key::AltQ,   exit_program},

    {Source::menu, command::load,              load},
    {Source::menu, command::exit,              exit_program},
    {Source::menu, command::edit_memory,       edit_memory},
    {Source::menu, command::edit_ports,        edit_ports},
    {Source::menu, command::edit_registers,    edit_registers},
    {Source::menu, command::registers_hex,     registers_hex},
    {Source::menu, command::ports_hex,         ports_hex},
    {Source::menu, command::registers_bin,     registers_bin},
    {Source::menu, command::ports_bin,         ports_bin},
    {Source::menu, command::single_step,       single_step},
    {Source::menu, command::step_over,         step_over},
    {Source::menu, command::run_to_line,       run_to_line},
    {Source::menu, command::run_until_return,  run_until_return},
    {Source::menu, command::real_time_run,     real_time_run},
    {Source::menu, command::step_back,         step_back},
    {Source::menu, command::go_to,             go_to},
    {Source::menu, command::show_stack,        show_stack},
    {Source::menu, command::show_labels,       toggle_labels},
    {Source::menu, command::trace_options,     trace_options},
    {Source::menu, command::animated_trace,    animated_trace},
    {Source::menu, command::toggle_breakpoint, breakpoint_command},
    {Source::menu, command::full_speed_run,    full_speed_run},
    {Source::menu, command::reset_cycle_counter,reset_cycle_counter},
    {Source::menu, command::start_point,       start_point},
    {Source::menu, command::stop_at_start,     stop_at_start},
    {Source::menu, command::allow_above_start, allow_above_start},
    {Source::menu, command::save_state,        save_state},
    {Source::menu, command::restore_state,     restore_state},
    {Source::menu, command::cpu_kit,           choose_cpu_kit},
    {Source::menu, command::cpu_exact,         choose_cpu_exact},
    {Source::menu, command::help_debugger,     help_debugger},
    {Source::menu, command::about,             about},
    {Source::menu, command::help_assembler,    help_assembler},
};
// clang-format on

void run_binding(Debugger& d, Source source, uint16_t code) {
    for (const Binding& b : kBindings)
        if (b.source == source && b.code == code) {
            b.run(d);
            return;
        }
}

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
    const std::string text = cp866::from_utf8(kCannotOpen);
    destroy_windows(d);
    blank_screen();
    scr_set_attr(0x07);
    scr_printf("%s%s\n", text.c_str(), printable_name_cp866(name).c_str());
    scr_show_cursor();
    scr_close();
    std::fputs((kCannotOpen + printable_name(name) + "\n").c_str(), stdout);
    print_banner();
}

void create_windows(Debugger& d) {
    d.memory = memory_window_create(d.model);
    d.registers = register_window_create(d.model);
    d.ports = ports_window_create(d.model);
    d.code = code_window_create(d.model);
    d.model.code.start_point = d.model.state.PC;
    if (d.registers) d.registers->radix = 16;
    if (d.ports) d.ports->radix = 16;
    d.model.code.top_line = d.model.state.PC;
    if (d.ports) ports_window_draw(*d.ports, 1);
    if (d.registers) register_window_draw(*d.registers, 1);
    debugger_draw_code(d, d.model.state.PC);
    if (d.memory) {
        memory_window_refresh(*d.memory, 1);
        memory_window_refresh(*d.memory, 1);
    }
}

}  // namespace

void debugger_draw_code(Debugger& d, uint16_t address) {
    if (d.code) code_window_draw(*d.code, address);
}

LoadResult debugger_load(Debugger& d, const std::string& path) {
    if (d.memory) memory_window_refresh(*d.memory, 1);
    SymbolFileResult symbols = SymbolFileResult::none;
    const LoadResult result = model_load(d.model, path, &symbols);
    if (symbols == SymbolFileResult::malformed) set_status_message(d, kBadSymbolFile);
    menu_set_mark(d.menu, command::show_labels, d.model.show_labels);
    if (d.memory) memory_window_refresh(*d.memory, 1);
    if (d.registers) register_window_draw(*d.registers, 1);
    debugger_draw_code(d, d.model.state.PC);
    return result;
}

bool debugger_load_hex(Debugger& d, const std::string& path) {
    if (d.memory) memory_window_refresh(*d.memory, 1);
    std::string why;
    const bool loaded = model_load_hex(d.model, path, &why);
    if (!loaded)
        set_status_message(
            d, " Не загружен " + cp866::to_utf8(printable_name_cp866(path.substr(path.rfind('/') + 1))) + ": " + why);
    menu_set_mark(d.menu, command::show_labels, d.model.show_labels);
    if (d.memory) memory_window_refresh(*d.memory, 1);
    if (d.registers) register_window_draw(*d.registers, 1);
    debugger_draw_code(d, d.model.state.PC);
    return loaded;
}

void debugger_run_key(Debugger& d, KeyCode key) { run_binding(d, Source::key, key); }

void debugger_draw_status(const Debugger& d) {
    if (d.status_message.empty()) status_line_draw();
    else status_line_notice(d.status_message.c_str());
}

void debugger_run_menu_id(Debugger& d, uint16_t id) { run_binding(d, Source::menu, id); }

bool debugger_start(Debugger& d, int argc, char** argv) {
    d.command = 0;
    // --exact, wherever it stands, chooses the real model; what remains is
    // the program's name, if any.
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exact") == 0) d.model.cpu = CpuModel::exact;
        else names.emplace_back(argv[i]);
    }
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
    show_cpu_model(d);
    status_line_draw();
    if (names.size() == 1) {
        const std::string& name = names[0];
        if (!can_open_debug_file(name)) {
            end_cannot_open(d, name);
            d.exit_status = kExitCannotOpen;
            return false;
        }
        d.file_name = name;
        if (is_debug_file_name(d.file_name)) debugger_load(d, d.file_name);
        else if (is_hex_file_name(d.file_name)) debugger_load_hex(d, d.file_name);
        debugger_draw_status(d);
    }
    return true;
}

bool debugger_loop_once(Debugger& d) {
    // Blocks until a key waits: nothing else happens between keys.
    kbd_wait(-1);
    if (kbd_peek() != 0) {
        d.command = kbd_read();
        if (d.status_message_keys > 0 && --d.status_message_keys == 0) d.status_message.clear();
        debugger_run_key(d, d.command);
        debugger_draw_status(d);
    }
    return d.command != key::AltX;
}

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
    while (debugger_loop_once(d)) {}
    debugger_exit(d);
    return d.exit_status;
}
