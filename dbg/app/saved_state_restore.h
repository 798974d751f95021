// The "restore" command of the Опции menu: the saved state read back into
// the model and the windows that show it redrawn.
#pragma once

#include "dbg/machine/code_view.h"
#include "dbg/machine/debugger_model.h"
#include "dbg/machine/saved_state.h"

struct CodeWindow;
struct RegisterWindow;
struct PortsWindow;

// The windows a restore redraws; the main loop passes its own. Null members
// are skipped.
struct SavedStateViews {
    CodeWindow* code = nullptr;
    RegisterWindow* registers = nullptr;
    PortsWindow* ports = nullptr;
};

// Menu command "restore": saved_state_load, then, file or not, sets top_line
// to PC, draws the code window from PC and the register and ports windows
// with a snapshot.
// The code window is drawn in view.
void saved_state_restore(DebuggerModel& model, const SavedStateViews& views, CodeViewKind view,
                         const char* path = kSavedStateName);
