/*
 * Assigning a freshly built state restores the member defaults, so F becomes 02h.
 */
#include "emu/machine_state.h"

void machine_reset(MachineState& s) { s = MachineState{}; }
