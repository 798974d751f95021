#include "dbg/app/debugger.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/printable_name.h"
#include "dbg/app/command_table.h"
#include "dbg/app/commands.h"
#include "dbg/app/menu_setup.h"
#include "dbg/app/window_layout.h"
#include "dbg/machine/loader.h"
#include "dbg/windows/code_window.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "dbg/windows/status_line.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace {

constexpr Cell kBlank = make_cell(' ', 0x07);

const char* const kBanner =
    "\n\n"
    "  Отладчик-симулятор микропроцессора К580ВМ80\n"
    "  Версия 1.00b\n"
    "\n";
const char* const kCannotOpen = "\n\n\nНе могу открыть файл: ";

void print_banner() {
    std::fputs(kBanner, stdout);
    std::fflush(stdout);
}

// ---- start-up and exit -----------------------------------------------------

void destroy_windows(Debugger& d) {
    debugger_close_windows(d);
    if (d.menu) menu_destroy(d.menu, Disposal::delete_object);
    d.menu = nullptr;
}

// The screen given back, then the last words (UTF-8) on standard output and
// the sign-off banner, unless the terminal shows the start-up one again.
void give_back_screen(const std::string& last_words) {
    const bool banner_still_shown = scr_restores_earlier_screen();
    scr_close();
    std::fputs(last_words.c_str(), stdout);
    if (!banner_still_shown) print_banner();
}

void blank_screen() { scr_fill(kBlank, 0, 0, scr_rows() - 1, scr_cols() - 1); }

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
    give_back_screen(kCannotOpen + printable_name(name) + "\n");
}

void create_windows(Debugger& d) {
    debugger_open_windows(d);
    d.model.code.start_point = d.model.state.PC;
    if (d.registers) d.registers->radix = 16;
    if (d.ports) d.ports->radix = 16;
    d.model.code.top_line = d.model.state.PC;
    if (d.ports) ports_window_draw(*d.ports, Snapshot::take);
    if (d.registers) register_window_draw(*d.registers, Snapshot::take);
    debugger_draw_code(d, d.model.state.PC);
    if (d.memory) memory_window_refresh(*d.memory, Snapshot::take);
    debugger_draw_console(d);
}

}  // namespace

void debugger_run_key(Debugger& d, KeyCode key) { run_key_command(d, key); }

void debugger_run_menu_id(Debugger& d, uint16_t id) { run_menu_command(d, id); }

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
    debugger_fill_background();
    create_windows(d);
    d.menu = menu_setup_build();
    if (d.menu) menu_draw_bar(d.menu, false, false);
    show_cpu_model(d);
    mark_code_view(d);
    show_console_switch(d);
    status_line_draw();
    if (names.size() == 1) {
        const std::string& name = names[0];
        if (!can_open_debug_file(name)) {
            end_cannot_open(d, name);
            d.exit_status = kExitCannotOpen;
            return false;
        }
        d.file_name = name;
        debugger_load_named(d);
        debugger_draw_status(d);
    }
    return true;
}

bool debugger_loop_once(Debugger& d) {
    // Blocks until a key waits: nothing else happens between keys, but a
    // new screen size ends the wait to lay the windows out again.
    kbd_wait(-1);
    if (scr_size_changes() != d.laid_out_at) debugger_lay_out(d);
    if (kbd_peek() != 0) {
        d.command = kbd_read();
        if (d.status_message_keys > 0 && --d.status_message_keys == 0) d.status_message.clear();
        debugger_run_key(d, d.command);
        // A size that changed under a dialog or a run: laid out before the
        // next key, not after it.
        if (scr_size_changes() != d.laid_out_at) debugger_lay_out(d);
        debugger_draw_status(d);
    }
    return d.command != key::AltX;
}

void debugger_exit(Debugger& d) {
    destroy_windows(d);
    blank_screen();
    scr_show_cursor();
    give_back_screen("");
}

int debugger_main(int argc, char** argv) {
    Debugger d;
    if (!debugger_start(d, argc, argv)) return d.exit_status;
    while (debugger_loop_once(d)) {}
    debugger_exit(d);
    return d.exit_status;
}
