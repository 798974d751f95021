// Loading a debug file's code image into the simulated memory from PC.
//
// The file ends with N (16 bits) and L (16 bits), little-endian; the L code
// bytes come right before them and the N × 4 bytes of the line table right
// before the code. Whatever lies before the table is not read.
#pragma once

#include <cstdint>
#include <string>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/symbol_file.h"
#include "emu/memory.h"

constexpr uint32_t kMaxLineEntries = 16383;  // N × 4 must fit in 16 bits

enum class LoadResult : uint8_t {
    loaded,
    cannot_open,  // missing, unreadable, or not a regular file
    malformed,    // too short for its N and L, or N too large: nothing loaded
};

// True when the name ends in ".dbg", letters of the extension in any case.
bool is_debug_file_name(const std::string& name);
// Checks a debug file's last four bytes (tail: N and L) against its size;
// gives the code image's length L when they fit together.
bool debug_file_code_length(uint64_t file_size, const uint8_t tail[4], uint32_t& length);
// True when path names a regular file that can be opened for reading.
bool can_open_debug_file(const std::string& path);

// Copies the code image to memory from address onward (addresses wrap).
// Changes memory only; without memory the bytes are lost.
LoadResult load_program(const std::string& path, EmulatedMemory& memory, uint16_t address);

// NAME.sym beside the debug file is read first (read_symbol_file): when it
// is well formed the code goes to its ORG address and PC becomes its START
// address, or ORG; otherwise load_program from PC. Then what follows every
// load: the breakpoints and the back-trace history are emptied, start_point
// and top_line become PC, labels are shown when the file gave them. What
// became of NAME.sym goes to *symbols when given. Redrawing is the caller's.
LoadResult model_load(DebuggerModel& model, const std::string& path, SymbolFileResult* symbols = nullptr);

// An Intel HEX file at its own addresses, PC at its start address (else its
// lowest address); then what follows every load, as model_load. False, with
// memory and PC unchanged, when the file cannot be read or is malformed; the
// reason then goes to *why when given.
bool model_load_hex(DebuggerModel& model, const std::string& path, std::string* why = nullptr);

// A CP/M .com program as the batch run places it: at 0100h with PC there,
// SP = FE00h, the console's entry at 0005h and the console switched on;
// then what follows every load. False as model_load_hex.
bool model_load_com(DebuggerModel& model, const std::string& path, std::string* why = nullptr);

// Starts the program again: memory, registers, flags, SP, PC, ports and the
// cycle counter as right after the last successful load (from the copy taken
// then, not from the file), or as at start-up when nothing was loaded; the
// console's text gone, the back trace started anew, the listing on PC.
// Breakpoints, labels and the console's switch are kept.
void model_reset(DebuggerModel& model);
