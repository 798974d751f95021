// What the full-screen program holds for the whole run: the model of the
// debugged machine, the four windows that draw it, the menu bar and the
// status row's message. The commands work on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dbg/machine/debugger_model.h"
#include "dbg/windows/screen_layout.h"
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
    CodeViewKind code_view = CodeViewKind::disassembly;  // what the code window lists
    ScreenLayout layout;       // where the windows stand now; console: the console window's area
    unsigned laid_out_at = 0;  // scr_size_changes() when laid out
};

// The code window's lines from address in the chosen view (top_line is not changed).
void debugger_draw_code(Debugger& d, uint16_t address);
// The console window in its own area, when the layout gives it one.
void debugger_draw_console(const Debugger& d);

// The status row's message until the next key (keys: 1), or until the key
// after the next (keys: 2, when the next key is the one that stopped a run).
void set_status_message(Debugger& d, const std::string& utf8, int keys = 1);

// Row 24: the status message when there is one, else the key help.
void debugger_draw_status(const Debugger& d);
