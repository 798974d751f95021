/*
 * Replaces the model's state first and draws from it afterwards, so the windows show the restored
 * values.
 */
#include "dbg/app/saved_state_restore.h"

#include "dbg/windows/code_window.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"

void saved_state_restore(DebuggerModel& model, const SavedStateViews& views, CodeViewKind view, const char* path) {
    saved_state_load(model, path);
    // Must follow the load: before it, PC is still the old one.
    model.code.top_line = model.state.PC;
    if (views.code) code_window_draw(*views.code, model.state.PC, view);
    if (views.registers) register_window_draw(*views.registers, Snapshot::take);
    if (views.ports) ports_window_draw(*views.ports, Snapshot::take);
}
