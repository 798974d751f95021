// The wide-character ncurses API, for the terminal backend's sources only
// (curses defines macros such as move and clear that must not leak further).
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
