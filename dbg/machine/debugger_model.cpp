/*
 * Ties the memory to the model's lifetime and changes the breakpoint list and map together.
 */
#include "dbg/machine/debugger_model.h"

DebuggerModel::DebuggerModel() {
    memory_create(memory);
    snapshot_create(snapshot);
    breakpoint_map_clear(map_);
}

DebuggerModel::~DebuggerModel() { memory_destroy(memory); }

void DebuggerModel::toggle_breakpoint(uint16_t address) {
    // With the list full, a new address gives false and its map entry stays clear.
    breakpoint_map_set(map_, address, breakpoint_list_toggle(breakpoints_, address));
}

void DebuggerModel::clear_breakpoints() {
    breakpoints_.count = 0;
    breakpoint_map_clear(map_);
}
