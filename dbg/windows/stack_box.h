// The stack box (Alt+S): a framed box over the windows with the 16-bit words
// from SP upward, each with its address and the label it equals, if any.
#pragma once

#include <string>

#include "dbg/machine/debugger_model.h"

constexpr int kStackWords = 10;

// Line i (0 … kStackWords-1) of the box: "SP+02  0FFE: 0103 LOOP", CP866.
std::string stack_box_line(const DebuggerModel& model, int i);

// Shows the box until Esc, then puts the screen back.
void stack_box_run(const DebuggerModel& model);
