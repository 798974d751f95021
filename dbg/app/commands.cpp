/*
 * Carries out the debugger's commands that do not run the program: they change the shared Debugger
 * state, then redraw the windows or menu marks that show it. Loads of all three file kinds go
 * through load_and_redraw, which wraps the model's loader in one sequence of redraws. The editors
 * compare the machine before and after, and drop the execution history when something changed.
 * Window pointers may be null, so they are tested before a window is drawn or edited, and that
 * part of the command is then left out.
 */
#include "dbg/app/commands.h"

#include <cstdint>
#include <vector>

#include "base/cp866.h"
#include "base/printable_name.h"
#include "dbg/app/command_ids.h"
#include "dbg/app/help_path.h"
#include "dbg/app/program_picker.h"
#include "dbg/app/saved_state_restore.h"
#include "dbg/machine/program_file.h"
#include "dbg/windows/about_box.h"
#include "dbg/windows/code_window.h"
#include "dbg/windows/console_window.h"
#include "dbg/windows/goto_prompt.h"
#include "dbg/windows/help_viewer.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "dbg/windows/save_failed_box.h"
#include "dbg/windows/stack_box.h"
#include "dbg/windows/trace_dialog.h"
#include "tui/menu.h"

namespace {

const char* const kBadSymbolFile = " Файл меток (.sym) испорчен и не прочитан: программа загружена без него";
const char* const kSourceNewer = " исходный текст изменён после трансляции";
const char* const kNoSource = " Исходный текст не найден: показан дизассемблер";

// One load of either kind: the memory window before and after, the labels'
// menu mark, the registers, and the code window from the new PC.
template <class Load>
auto load_and_redraw(Debugger& d, const Load& load) {
    // Snapshot::take makes memory as it stands before the load the base of comparison, so the
    // refresh after the load can show which bytes it changed. Without this call the comparison
    // would be with an older snapshot.
    if (d.memory) memory_window_refresh(*d.memory, Snapshot::take);
    const auto result = load();
    // A load may change the model's label and console switches, so both menu marks are set again
    // from the model, whatever the result.
    menu_set_mark(d.menu, command::show_labels, d.model.show_labels);
    show_console_switch(d);
    debugger_draw_console(d);
    if (d.memory) memory_window_refresh(*d.memory, Snapshot::take);
    if (d.registers) register_window_draw(*d.registers, Snapshot::take);
    debugger_draw_code(d, d.model.state.PC);
    return result;
}

std::vector<uint8_t> memory_bytes(const EmulatedMemory& m) {
    std::vector<uint8_t> bytes(0x10000);
    // The counter is wider than an address: a uint16_t would wrap from FFFFh to 0 and the loop
    // would never end.
    for (uint32_t a = 0; a < 0x10000; ++a) bytes[a] = read_byte(m, static_cast<uint16_t>(a));
    return bytes;
}

void show_help(const char* name) {
    const std::string path = help_path(name);
    if (HelpViewer* viewer = help_create(path.c_str())) {
        help_run(viewer);
        help_destroy(viewer, Disposal::delete_object);
    }
}

}  // namespace

LoadResult debugger_load(Debugger& d, const std::string& path) {
    return load_and_redraw(d, [&] {
        SymbolFileResult symbols = SymbolFileResult::none;
        const LoadResult result = model_load(d.model, path, &symbols);
        // The status row holds one message, so the first case that applies wins: a malformed
        // symbol file hides the news about the source. A missing source is mentioned only when the
        // current view would list it.
        if (symbols == SymbolFileResult::malformed) set_status_message(d, kBadSymbolFile);
        else if (d.model.source.newer_than_program) set_status_message(d, kSourceNewer);
        else if (d.code_view != CodeViewKind::disassembly && !d.model.source.loaded) set_status_message(d, kNoSource);
        return result;
    });
}

namespace {

// A HEX or .com file at its own addresses; the reason on the status row when it was not loaded.
bool load_placed(Debugger& d, const std::string& path, bool (*load)(DebuggerModel&, const std::string&, std::string*)) {
    return load_and_redraw(d, [&] {
        std::string why;
        const bool loaded = load(d.model, path, &why);
        // Only the part after the last slash is named: for dir/a.hex rfind gives 3 and substr(4)
        // leaves a.hex. Without a slash npos + 1 wraps to 0, which keeps the whole name. The
        // printable name is CP866 and status messages are UTF-8, hence the conversion.
        if (!loaded)
            set_status_message(
                d,
                " Не загружен " + cp866::to_utf8(printable_name_cp866(path.substr(path.rfind('/') + 1))) + ": " + why);
        return loaded;
    });
}

}  // namespace

bool debugger_load_hex(Debugger& d, const std::string& path) { return load_placed(d, path, model_load_hex); }
bool debugger_load_com(Debugger& d, const std::string& path) { return load_placed(d, path, model_load_com); }

void debugger_load_named(Debugger& d) {
    switch (program_kind(d.file_name)) {
    case ProgramKind::debug: debugger_load(d, d.file_name); break;
    case ProgramKind::hex: debugger_load_hex(d, d.file_name); break;
    case ProgramKind::com: debugger_load_com(d, d.file_name); break;
    case ProgramKind::raw: break;
    }
}

void show_console_switch(Debugger& d) { menu_set_mark(d.menu, command::console_switch, d.model.console.enabled); }

void console_switch(Debugger& d) {
    d.model.console.enabled = !d.model.console.enabled;
    show_console_switch(d);
}

void show_console(Debugger& d) { console_show_full_screen(d.model.console); }

void mark_cpu_model(Debugger& d) {
    menu_set_mark(d.menu, command::cpu_kit, d.model.cpu == CpuModel::kit);
    menu_set_mark(d.menu, command::cpu_exact, d.model.cpu == CpuModel::exact);
}

void show_cpu_model(Debugger& d) {
    mark_cpu_model(d);
    // Snapshot::keep leaves the comparison base alone: choosing a CPU model is not a step, so
    // registers shown as changed stay so.
    if (d.registers) register_window_draw(*d.registers, Snapshot::keep);
}

// Esc in the picker loads nothing and keeps the breakpoints.
void load_program(Debugger& d) {
    d.file_name = pick_program_file();
    debugger_load_named(d);
}

// debugger_loop_once tests command after the command has run, so storing Alt+X here ends the loop
// even when the choice came from the menu.
void exit_program(Debugger& d) { d.command = key::AltX; }

void edit_memory(Debugger& d) {
    // A change is found by comparing full 64 KB copies, so leaving the editor with memory as it
    // was keeps the history for stepping back. A byte rewritten with its own value counts as no
    // change.
    const std::vector<uint8_t> before = memory_bytes(d.model.memory);
    if (d.memory) memory_window_edit(*d.memory);
    if (memory_bytes(d.model.memory) != before) history_clear(d.model.history);
    debugger_draw_code(d, d.model.code.top_line);
}

void edit_registers(Debugger& d) {
    const MachineState before = d.model.state;
    const uint16_t pc = d.model.state.PC;
    if (d.registers) register_window_edit(*d.registers);
    if (before != d.model.state) history_clear(d.model.history);  // an edit starts a new history
    if (d.ports) ports_window_draw(*d.ports, Snapshot::take);
    // A changed PC is shown at once; top_line stays, so Up and Down go on from it.
    debugger_draw_code(d, d.model.state.PC != pc ? d.model.state.PC : d.model.code.top_line);
}

void edit_ports(Debugger& d) {
    const MachineState before = d.model.state;
    if (d.ports) ports_window_edit(*d.ports);
    if (before != d.model.state) history_clear(d.model.history);  // an edit starts a new history
    if (d.registers) register_window_draw(*d.registers, Snapshot::take);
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
    if (d.code) code_window_scroll_up(*d.code, d.code_view);
}
void scroll_down(Debugger& d) {
    if (d.code) code_window_scroll_down(*d.code, d.code_view);
}

void mark_code_view(Debugger& d) {
    menu_set_mark(d.menu, command::view_disassembly, d.code_view == CodeViewKind::disassembly);
    menu_set_mark(d.menu, command::view_source, d.code_view == CodeViewKind::source);
    menu_set_mark(d.menu, command::view_mixed, d.code_view == CodeViewKind::mixed);
}

void debugger_set_view(Debugger& d, CodeViewKind view) {
    // The chosen view is kept even without a source, so it takes effect once a program with a
    // source is loaded.
    d.code_view = view;
    mark_code_view(d);
    if (view != CodeViewKind::disassembly && !d.model.source.loaded) set_status_message(d, kNoSource);
    debugger_draw_code(d, d.model.code.top_line);
}

void next_view(Debugger& d) {
    // Relies on the three CodeViewKind values being 0, 1 and 2: from 2, (2 + 1) % 3 gives 0 and
    // the round starts again. A fourth view would need a new divisor.
    debugger_set_view(d, static_cast<CodeViewKind>((static_cast<int>(d.code_view) + 1) % 3));
}
void view_disassembly(Debugger& d) { debugger_set_view(d, CodeViewKind::disassembly); }
void view_source(Debugger& d) { debugger_set_view(d, CodeViewKind::source); }
void view_mixed(Debugger& d) { debugger_set_view(d, CodeViewKind::mixed); }

// Ctrl+G in the code window: the top line moves to a label or an address.
void go_to(Debugger& d) {
    // There are three outcomes: no answer leaves top_line alone, an answer without an address also
    // leaves it but puts a message on the status row, and an address becomes the new top_line. PC
    // is not touched.
    const GotoAnswer a = ask_goto(d.model.symbols);
    if (a.given && !a.address) set_status_message(d, goto_unknown_message(a.text));
    if (a.address) d.model.code.top_line = *a.address;
    debugger_draw_code(d, d.model.code.top_line);
}

void show_stack(Debugger& d) {
    stack_box_run(d.model);
    debugger_draw_code(d, d.model.code.top_line);
}

void trace_options(Debugger& d) {
    if (TraceOptionsDialog* dialog = trace_dialog_create(d.model.trace)) {
        trace_dialog_run(dialog);
        trace_dialog_destroy(dialog, Disposal::delete_object);
    }
}

void start_point(Debugger& d) {
    if (d.code) code_window_start_point_command(*d.code, d.last_start_point, d.code_view);
}
void stop_at_start(Debugger& d) {
    if (d.code) code_window_set_stop_at_start(*d.code, true);
}
void allow_above_start(Debugger& d) {
    if (d.code) code_window_set_stop_at_start(*d.code, false);
}

void save_state(Debugger& d) {
    if (!saved_state_save(d.model)) show_save_failed_box();
}

void restore_state(Debugger& d) {
    SavedStateViews views;
    views.code = d.code;
    views.registers = d.registers;
    views.ports = d.ports;
    saved_state_restore(d.model, views, d.code_view);
    // The recorded steps belong to the machine before the restore; undoing them on the restored
    // one would mix two states.
    history_clear(d.model.history);
    // The register window was drawn with the restored model and its changes
    // bright; drawing it again would compare with the new snapshot.
    mark_cpu_model(d);
}

void toggle_labels(Debugger& d) {
    d.model.show_labels = !d.model.show_labels;
    menu_set_mark(d.menu, command::show_labels, d.model.show_labels);
    debugger_draw_code(d, d.model.code.top_line);
}

void choose_cpu_kit(Debugger& d) {
    // Only the choice of model changes here; registers, memory and history stay, so the program
    // goes on from the same state.
    d.model.cpu = CpuModel::kit;
    show_cpu_model(d);
}
void choose_cpu_exact(Debugger& d) {
    d.model.cpu = CpuModel::exact;
    show_cpu_model(d);
}

void help_debugger(Debugger&) { show_help("mrdb.hlp"); }
void help_assembler(Debugger&) { show_help("mras.hlp"); }

void about(Debugger&) {
    if (AboutBox* box = about_show()) about_destroy(box, Disposal::delete_object);
}
