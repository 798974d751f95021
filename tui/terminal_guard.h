// Gives the terminal back whatever way the process leaves it: at exit, and
// from the handlers of the signals that end it (which then raise the signal
// again with its default action). SIGTSTP gives the terminal back and stops;
// after SIGCONT the owner sets the terminal up again (terminal_guard_resumed).
#pragma once

#include <termios.h>

#include <string_view>

// Installs the handlers; restore must be idempotent. Stays until removed.
// A signal that was ignored when the handlers were installed stays ignored.
void terminal_guard_install(void (*restore)());
// Puts back the signal dispositions found at install.
void terminal_guard_remove();
// True once after the process was continued (SIGCONT) since the last call.
bool terminal_guard_resumed();

// What a signal that ends the process does to the terminal while it is taken:
// curses cannot be called from a signal handler, so the bytes that give the
// terminal back (attributes, cursor, keypad, alternate screen) are written
// to fd, and fd's line modes are set to modes. Bytes beyond 255 are dropped.
void terminal_guard_arm(int fd, std::string_view bytes, const termios& modes);
// The terminal is not taken (given back, or not yet set up).
void terminal_guard_disarm();

// SIGXFSZ ignored, so that a write over the file size limit fails with an
// error that its writer reports instead of ending the process.
void ignore_file_size_signal();
