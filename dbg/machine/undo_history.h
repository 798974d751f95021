// The back-trace history: what each step, traced instruction or run changed,
// so that it can be undone again, newest first. A step records the machine
// state before it and the old values of the at most two bytes its opcode can
// write; a run (of any kind) records the state before it and keeps a copy of
// the memory at its start, which is compared with memory once the run has
// stopped, so that the run loop itself does nothing extra.
//
//   history_record_step(h, state, memory, model);  // before the instruction
//   execute_instruction(state, memory, model);
//   ...
//   history_begin_run(h, state, memory);  fast_run(...);  history_end_run(h, memory);
//   history_undo(h, state, memory);            // back to before the run
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "dbg/machine/model_console.h"
#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// Entries kept; older ones are forgotten first.
constexpr uint32_t kHistoryEntries = 20000;
// Old bytes kept by all run entries together; the oldest go first beyond it.
constexpr uint32_t kHistoryRunBytes = 4u << 20;

struct ByteWrite {
    uint16_t address;
    uint8_t old_value;
};

struct HistoryEntry {
    MachineState before;
    uint8_t step_writes = 0;  // a step: how many of step_write are used
    ByteWrite step_write[2] = {};
    std::vector<ByteWrite> run_writes;  // a run: every byte it changed
    ConsoleMark console;                // how far the CP/M console had come before it
};

struct UndoHistory {
    std::deque<HistoryEntry> entries;  // oldest first
    uint64_t run_bytes = 0;            // sum of run_writes sizes
    // The memory at the start of the run under way; obtained at the first run.
    std::unique_ptr<uint8_t[]> run_start;
    bool run_open = false;
};

// Before one instruction is executed in the model: the state and the old
// values of the bytes it is about to write (instruction_writes, emu/).
void history_record_step(UndoHistory& h, const MachineState& s, const EmulatedMemory& m, CpuModel model);
// Before and after a run; a run whose start copy cannot be had records an
// entry that restores the registers only.
void history_begin_run(UndoHistory& h, const MachineState& s, const EmulatedMemory& m);
void history_end_run(UndoHistory& h, const EmulatedMemory& m);

// Undoes the newest entry; false when the history is empty.
bool history_undo(UndoHistory& h, MachineState& s, EmulatedMemory& m);
// Forgets everything (an edit, a load or a restore starts a new history).
void history_clear(UndoHistory& h);
inline size_t history_size(const UndoHistory& h) { return h.entries.size(); }
