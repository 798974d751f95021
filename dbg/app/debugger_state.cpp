/*
 * Draws the code listing, console area and status row from the shared Debugger state, a stored
 * message replacing the key help.
 */
#include "dbg/app/debugger_state.h"

#include "dbg/windows/code_window.h"
#include "dbg/windows/console_window.h"
#include "dbg/windows/status_line.h"

void debugger_draw_code(Debugger& d, uint16_t address) {
    if (d.code) code_window_draw(*d.code, address, d.code_view);
}

void debugger_draw_console(const Debugger& d) { console_draw_own_area(d.layout.console, d.model.console); }

void set_status_message(Debugger& d, const std::string& utf8, int keys) {
    d.status_message = utf8;
    // An empty text gets a count of 0, so nothing is left to count down.
    d.status_message_keys = utf8.empty() ? 0 : keys;
}

void debugger_draw_status(const Debugger& d) {
    if (d.status_message.empty()) status_line_draw();
    else status_line_notice(d.status_message.c_str());
}
