// One debugged machine as the debugger holds it, apart from any screen: the
// processor state, its 64 KiB memory, the breakpoints, the snapshot that
// makes changed values bright, the code listing's position, the trace
// options, the back-trace history and the program's labels. Running it is
// in dbg/machine/model_run.h; the windows draw it and edit through it.
//
//   DebuggerModel model;                  // memory obtained, all at rest
//   model.toggle_breakpoint(0x0103);
//   model_run(model, [] { return false; });
#pragma once

#include <cstdint>

#include "dbg/machine/breakpoint_list.h"
#include "dbg/machine/change_snapshot.h"
#include "dbg/machine/code_view.h"
#include "dbg/machine/model_console.h"
#include "dbg/machine/program_source.h"
#include "dbg/machine/program_start.h"
#include "dbg/machine/symbol_file.h"
#include "dbg/machine/trace_options.h"
#include "dbg/machine/undo_history.h"
#include "emu/breakpoint_map.h"
#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

class DebuggerModel {
public:
    // Obtains the memory, zeroed (memory.unavailable when it could not be
    // had: reads give FFh, writes are lost) and the snapshot's copy of it.
    DebuggerModel();
    ~DebuggerModel();
    DebuggerModel(const DebuggerModel&) = delete;
    DebuggerModel& operator=(const DebuggerModel&) = delete;

    MachineState state;
    EmulatedMemory memory;
    TraceOptions trace;
    CodeView code;
    ChangeSnapshot snapshot;
    UndoHistory history;           // what the back trace undoes, newest last
    SymbolTable symbols;           // from NAME.sym; empty without one
    ProgramSource source;          // the program's source text; empty without one
    bool show_labels = true;       // label names in place of address operands
    CpuModel cpu = CpuModel::kit;  // the processor every step, trace and run follows
    ProgramStart start;            // the machine right after the last load, for a reset
    ModelConsole console;          // the CP/M console: on or off, its output and input

    // The list in the order set, and its map for the runs; always in step.
    const BreakpointList& breakpoints() const { return breakpoints_; }
    const BreakpointMap& breakpoint_map() const { return map_; }
    bool breakpoint_at(uint16_t address) const { return breakpoint_map_test(map_, address); }
    // Removes a held address, or adds a new one while fewer than 99 are held.
    void toggle_breakpoint(uint16_t address);
    void clear_breakpoints();

    // Memory to the memory snapshot, registers to theirs, ports and flags to theirs.
    void snapshot_memory() { snapshot_take_memory(snapshot, memory); }
    void snapshot_registers() { snapshot_take_registers(snapshot, state); }
    void snapshot_ports() { snapshot_take_ports(snapshot, state); }

private:
    BreakpointList breakpoints_;
    BreakpointMap map_;
};
