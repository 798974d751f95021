// The debugger program: start-up, the key loop and exit. The loop owns the
// model of the debugged machine, the four windows that draw it and the menu
// bar for the whole run; each key or menu choice runs one command on the
// model to its end and redraws.
#pragma once

#include <cstdint>

#include "dbg/app/commands.h"
#include "dbg/app/debugger_state.h"
#include "dbg/app/window_layout.h"
#include "tui/keys.h"

// The whole program; gives back its exit status.
int debugger_main(int argc, char** argv);

// Start-up up to the key loop. Arguments: an optional --exact (the real
// processor model; the kit's otherwise) and an optional program name. False when the program is to end at once
// (exit_status says why): the debug file named on the command line could not
// be opened, and the screen has been given back; or there is no terminal.
bool debugger_start(Debugger& d, int argc, char** argv);
// One pass of the key loop: waits for a key, runs its command, draws the
// status line. False when the program is to end.
bool debugger_loop_once(Debugger& d);
// Destroys the windows and the menu, gives the screen back, writes the banner.
void debugger_exit(Debugger& d);

// The command of a key, or of a menu id; unknown codes do nothing.
void debugger_run_key(Debugger& d, KeyCode key);
void debugger_run_menu_id(Debugger& d, uint16_t id);
