// The debugger's commands, each once: its id, its keys, its menu item and
// its line in the key help. The key dispatch, the menu bar (menu_setup.cpp),
// `mrdb --help` and the key table of the help file (dbg/help/mrdb_help.txt,
// kept equal by a test) all come from this table.
//
// A new command: an id in command_ids.h, its function (commands.h or
// run_control.h), and one row in kCommands (command_table.cpp). A key not
// yet used needs its code in tui/keys.h; its name follows from the code.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "dbg/app/debugger_state.h"
#include "tui/keys.h"

// Where a command sits in the menu bar; title 0: not in the menu.
struct MenuPlace {
    uint16_t title = 0;          // command::file_menu ... command::help_menu
    const char* text = nullptr;  // UTF-8, exactly as shown
    bool separator_before = false;
};

struct Command {
    uint16_t id;  // command::...; also the menu item's id
    void (*run)(Debugger&);
    std::array<KeyCode, 2> keys;  // 0: none
    MenuPlace menu;
    const char* help;  // the key help's text; '\n' continues it on the next line
};

std::span<const Command> command_table();

// The name of a key as the help and the menus write it ("Alt+F8"); empty for
// a key without one.
std::string key_name(KeyCode key);

// Runs the command of a key, or of a menu item's id; other codes do nothing.
void run_key_command(Debugger& d, KeyCode key);
void run_menu_command(Debugger& d, uint16_t id);

// The key help, one command with keys a row in table order:
// "   F9, Alt+G      - трассировка (выполнение с показом)\n", a continued
// line indented under the text. UTF-8.
std::string key_help_text();
