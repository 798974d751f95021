// The commands of the full-screen program that are not runs of the program
// (those are in run_control.h): loading, editors, views, options, help.
// Each takes the whole program state and redraws what it changed; the
// command table (command_table.cpp) binds them to keys and menu items.
#pragma once

#include <string>

#include "dbg/app/debugger_state.h"
#include "dbg/machine/loader.h"

// Loads a debug file into the model (see model_load) and redraws: the memory
// window before and after, the code window from PC.
LoadResult debugger_load(Debugger& d, const std::string& path);
// An Intel HEX file loaded as model_load_hex says, and the windows redrawn.
bool debugger_load_hex(Debugger& d, const std::string& path);
// A CP/M .com program as model_load_com says, and the windows redrawn.
bool debugger_load_com(Debugger& d, const std::string& path);
// d.file_name loaded as a debug file, an Intel HEX file or a .com program by
// its name; any other name loads nothing.
void debugger_load_named(Debugger& d);

// The marks of the two model items follow the model; show_cpu_model also
// redraws the register window (its frame names the model).
void mark_cpu_model(Debugger& d);
void show_cpu_model(Debugger& d);
// The mark of the console item follows the console's switch.
void show_console_switch(Debugger& d);

void load_program(Debugger& d);  // the picker, then debugger_load_named
void exit_program(Debugger& d);  // the key loop ends after this command
void edit_memory(Debugger& d);
void edit_registers(Debugger& d);
void edit_ports(Debugger& d);
void registers_hex(Debugger& d);
void ports_hex(Debugger& d);
void registers_bin(Debugger& d);
void ports_bin(Debugger& d);
void scroll_up(Debugger& d);
void scroll_down(Debugger& d);
// The code window's view: chosen, marked in the menu, drawn; without a
// source the status row says so and the disassembly is shown.
void debugger_set_view(Debugger& d, CodeViewKind view);
void mark_code_view(Debugger& d);  // the menu's marks of the three views
void next_view(Debugger& d);  // Alt+V: дизассемблер, исходный текст, смешанный, and round again
void view_disassembly(Debugger& d);
void view_source(Debugger& d);
void view_mixed(Debugger& d);
void go_to(Debugger& d);
void show_stack(Debugger& d);
void trace_options(Debugger& d);
void start_point(Debugger& d);
void stop_at_start(Debugger& d);
void allow_above_start(Debugger& d);
void save_state(Debugger& d);
void restore_state(Debugger& d);
void toggle_labels(Debugger& d);
void choose_cpu_kit(Debugger& d);
void choose_cpu_exact(Debugger& d);
void console_switch(Debugger& d);  // Опции: the CP/M console on or off
void show_console(Debugger& d);    // Alt+F5: the console's output full screen until a key
void help_debugger(Debugger& d);
void help_assembler(Debugger& d);
void about(Debugger& d);
