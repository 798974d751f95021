// Gives the terminal back whatever way the process leaves it: at exit, and
// from the handlers of the signals that end it (which then raise the signal
// again with its default action). SIGTSTP gives the terminal back and stops;
// after SIGCONT the owner sets the terminal up again (terminal_guard_resumed).
#pragma once

// Installs the handlers; restore must be idempotent. Stays until removed.
void terminal_guard_install(void (*restore)());
// Puts back the signal dispositions found at install.
void terminal_guard_remove();
// True once after the process was continued (SIGCONT) since the last call.
bool terminal_guard_resumed();
