// Running the simulated program: a single step, an animated trace that
// redraws after every instruction, a full-speed run; the cycle counter reset
// and the breakpoint command.
//
// A trace or run stops after an instruction when a key waits (it is left for
// the key loop to carry out), when PC did not change, or when PC is on a
// breakpoint. The instruction at the starting PC always runs.
#pragma once

#include <cstdint>

#include "dbg/app/debugger_state.h"

// The pause of trace delay d in hundredths of a second: ((d × 100) mod 65536)
// div 35 on 16-bit values (18 gives 51, 35 gives 100).
uint16_t delay_hundredths(uint16_t d);
// Sleeps for delay_hundredths(d), measured on the host's clock, or
// until a key waits (the key is not read).
void wait_delay(uint16_t d);

void single_step(Debugger& d);
void animated_trace(Debugger& d);
void full_speed_run(Debugger& d);

// The moves with a temporary stop (dbg/machine/model_run.h), redrawn as a run is.
// After each of them and after a trace or run, the status row says why it
// stopped until the next key (Debugger::status_message).
void step_over(Debugger& d);         // F8
void run_to_line(Debugger& d);       // F4: to top_line, the ► ◄ line
void run_until_return(Debugger& d);  // Alt+F8
void real_time_run(Debugger& d);     // Alt+F9
void step_back(Debugger& d);         // Alt+F4

// Ctrl+F2: the program as right after its load (model_reset), every window
// redrawn with nothing shown as changed.
void reset_program(Debugger& d);

// cycle_count ← 0; the code window is drawn from top_line.
void reset_cycle_counter(Debugger& d);
// Sets or removes a breakpoint at top_line; the code window is drawn from it.
void breakpoint_command(Debugger& d);
