// The CP/M console in the full-screen debugger's runs: the call at 0005h
// served from the model's console (what the program writes goes to
// console.output, what it reads comes from what was typed for it), or the
// run stopped before it until the user has typed what function 1 or 10
// reads. The rules of every move get it through console_rules.
#pragma once

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/run_core.h"

// Function 1 or 10 at PC with everything typed already read: the call waits.
bool console_call_waits(const DebuggerModel& model);

// What the call reads: a line of at most `length` characters (function 10,
// the size at DE), or one character (function 1).
struct ConsoleWanted {
    bool line;
    int length;
};
ConsoleWanted console_wanted(const DebuggerModel& model);

// The call at PC = 0005h with the console on: waiting (nothing changed) when
// console_call_waits, ended for the warm boot, served otherwise. The bytes
// function 10 writes into its buffer are added to the newest history entry
// when that entry is a step's (a run's entry finds them itself).
ServiceResult model_console_call(DebuggerModel& model);

// 0005h holds no program of its own: empty memory (00h) or the console's
// JMP FE00h that a .com load puts there.
bool cpm_entry_unused(const EmulatedMemory& m);

// The console's part of a move's rules: with the console on, the call at
// 0005h served (also when the move starts there) and 0000h the program's
// end; off, 0005h the end while cpm_entry_unused, so that a call into the
// empty CP/M area stops while a program that lies over 0005h runs on.
// Holds the service the rules borrow: it must outlive the run.
class ConsoleRules {
public:
    explicit ConsoleRules(DebuggerModel& model) : model_(model) {}
    ConsoleRules(const ConsoleRules&) = delete;
    ConsoleRules& operator=(const ConsoleRules&) = delete;

    void apply(RunRules& rules) const;

private:
    struct Call {
        DebuggerModel* model;
        ServiceResult operator()(MachineState&, EmulatedMemory&) const { return model_console_call(*model); }
    };
    DebuggerModel& model_;
    Call call_{&model_};
    ServiceCall service_{call_};
};
