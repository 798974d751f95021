// The saved state file mrdb.cfg: registers, port latches, trace options and
// the low 16 bits of the cycle counter, 27 bytes, 16-bit values little-endian.
#pragma once

#include <cstdint>

#include "emu/machine_state.h"

struct CodeWindow;
struct RegisterWindow;
struct PortsWindow;
struct MemoryWindow;

constexpr const char* kSavedStateName = "mrdb.cfg";  // in the current directory
constexpr int kSavedStateSize = 27;

// The windows a restore redraws; the main loop passes its own. Null members
// are skipped.
struct SavedStateViews {
    CodeWindow* code = nullptr;
    RegisterWindow* registers = nullptr;
    PortsWindow* ports = nullptr;
    MemoryWindow* memory = nullptr;  // holds the memory the code window lists
    uint16_t* top_line = nullptr;    // the code window's first line, kept by the main loop
};

// The 27 bytes of the file for state s.
void saved_state_encode(const MachineState& s, uint8_t out[kSavedStateSize]);
// Takes the first n (0 … 27) bytes of the file into s; fields beyond them keep
// their values, a 2-byte field cut after its first byte gets its low byte only.
void saved_state_decode(MachineState& s, const uint8_t* bytes, int n);

// Menu command "save": replaces the file with the 27 bytes of `machine`.
// Gives back true when it was replaced; false leaves the old file as it was.
bool saved_state_save(const char* path = kSavedStateName);
// Reads the file into `machine`. Gives back the number of bytes taken, or -1
// when the file could not be opened.
int saved_state_load(const char* path = kSavedStateName);
// Menu command "restore": saved_state_load, then, file or not, sets top_line
// to PC, draws the code window from PC and the register and ports windows
// with a snapshot.
void saved_state_restore(const SavedStateViews& views, const char* path = kSavedStateName);
