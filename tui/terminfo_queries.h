// What the terminal backend asks terminfo directly, outside curses' screen
// (term.h defines macros that must not leak into other sources).
#pragma once

#include <string>
#include <string_view>

// A terminfo string as the terminal should receive it: the padding marks
// ("$<5>", "$<2*/>") left out.
std::string terminfo_without_padding(std::string_view cap);

// For the current terminal (after newterm): attributes off, cursor shown,
// keypad mode off, alternate screen left. Read once while the terminal is
// set up, so that a signal handler can write them without curses.
std::string terminal_give_back_bytes();

// For the current terminal: it has an alternate screen (smcup and rmcup), so
// that giving it back shows again what it showed before.
bool terminal_has_alternate_screen();

// True when terminfo knows the terminal that TERM names for fd and it can
// place the cursor anywhere (cup): a "dumb" one cannot show the screen.
bool terminal_can_address_cursor(int fd);
