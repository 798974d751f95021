// The saved state file mrdb.cfg: registers, port latches, trace options and
// the low 16 bits of the cycle counter, 27 bytes, 16-bit values little-endian;
// then one byte for the processor model (0 the kit's, 1 the real one).
#pragma once

#include <cstdint>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/trace_options.h"
#include "emu/cpu_model.h"
#include "emu/machine_state.h"

constexpr const char* kSavedStateName = "mrdb.cfg";  // in the current directory
constexpr int kSavedStateSize = 28;
constexpr int kSavedStateModelAt = 27;  // a file of 27 bytes has no model byte

// The 28 bytes of the file for state s, trace options t and model cpu.
void saved_state_encode(const MachineState& s, const TraceOptions& t, CpuModel cpu, uint8_t out[kSavedStateSize]);
// Takes the first n (0 … 28) bytes of the file into s and t; fields beyond
// them keep their values, a 2-byte field cut after its first byte gets its
// low byte only. cpu becomes the real model when the model byte is there and
// is 1, else the kit's model (older files, and any other value).
void saved_state_decode(MachineState& s, TraceOptions& t, CpuModel& cpu, const uint8_t* bytes, int n);

// Menu command "save": replaces the file with the 28 bytes of the model's
// state, trace options and processor model. Gives back true when it was
// replaced; false leaves the old file as it was.
bool saved_state_save(const DebuggerModel& model, const char* path = kSavedStateName);
// Reads the file into the model's state, trace options and processor model
// (the first 28 bytes of a longer file). Gives back the
// number of bytes taken, or -1 when the file could not be opened.
int saved_state_load(DebuggerModel& model, const char* path = kSavedStateName);
