// Why a trace or run stopped, as the status row says it until the next key.
#pragma once

#include <string>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/model_run.h"

// UTF-8; empty for a single step that simply was made.
std::string stop_reason_text(StopReason reason, const DebuggerModel& model);
