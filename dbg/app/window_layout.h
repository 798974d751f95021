// Where the debugger's windows stand: laid out for the screen's size at
// start-up, and again whenever the size changes (between keys or while a
// program runs).
#pragma once

#include "dbg/app/debugger_state.h"

// The whole screen in the background pattern.
void debugger_fill_background();
// The four windows created where the layout for the screen's size puts them
// (not drawn).
void debugger_open_windows(Debugger& d);
// The four windows closed, newest first; their pointers become null.
void debugger_close_windows(Debugger& d);
// The windows laid out again for the screen's size and drawn.
void debugger_lay_out(Debugger& d);
