// The debugger program: start-up, the key loop and exit. The loop owns the
// model of the debugged machine, the four windows that draw it and the menu
// bar for the whole run; each key or menu choice runs one command on the
// model to its end and redraws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/loader.h"
#include "tui/keys.h"

struct MemoryWindow;
struct RegisterWindow;
struct PortsWindow;
struct CodeWindow;
struct MenuBar;

// Exit status of the program.
constexpr int kExitOk = 0;
constexpr int kExitCannotOpen = 1;  // the debug file named, or the terminal

struct Debugger {
    DebuggerModel model;  // the debugged machine
    MemoryWindow* memory = nullptr;
    RegisterWindow* registers = nullptr;
    PortsWindow* ports = nullptr;
    CodeWindow* code = nullptr;
    MenuBar* menu = nullptr;
    std::optional<uint16_t> last_start_point;  // last value accepted at the start-point prompt
    KeyCode command = 0;                       // the key last read, or the id the menu gave
    std::string file_name;                     // the program to load
    std::string status_message;                // UTF-8; shown on row 24 instead of the key help
    int status_message_keys = 0;               // keys read before it goes
    int exit_status = kExitOk;
};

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

// Row 24: the status message when there is one, else the key help.
void debugger_draw_status(const Debugger& d);

// The code window's lines from address (top_line is not changed).
void debugger_draw_code(Debugger& d, uint16_t address);

// Loads a debug file into the model (see model_load) and redraws: the memory
// window before and after, the code window from PC.
LoadResult debugger_load(Debugger& d, const std::string& path);
// An Intel HEX file loaded as model_load_hex says, and the windows redrawn.
bool debugger_load_hex(Debugger& d, const std::string& path);
