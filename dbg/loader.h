// Loading a debug file's code image into the simulated memory from PC.
//
// The file ends with N (16 bits) and L (16 bits), little-endian; the L code
// bytes come right before them and the N × 4 bytes of the line table right
// before the code. Whatever lies before the table is not read.
#pragma once

#include <cstdint>
#include <string>

struct Debugger;
struct MemoryWindow;

constexpr uint32_t kMaxLineEntries = 16383;  // N × 4 must fit in 16 bits

enum class LoadResult : uint8_t {
    loaded,
    cannot_open,  // missing, unreadable, or not a regular file
    malformed,    // too short for its N and L, or N too large: nothing loaded
};

// True when the name ends in ".dbg", letters of the extension in any case.
bool is_debug_file_name(const std::string& name);
// True when path names a regular file that can be opened for reading.
bool can_open_debug_file(const std::string& path);

// Copies the code image to memory from PC onward (addresses wrap), refreshing
// the memory window before and after. Changes memory only. A null window
// means no memory: the bytes are lost.
LoadResult load_program(const std::string& path, MemoryWindow* window);

// load_program, then what follows every load: the breakpoints are emptied,
// the code window is drawn from PC and start_point and top_line become PC.
LoadResult debugger_load(Debugger& d, const std::string& path);

// The load command: the file picker, then debugger_load when the chosen name
// is a debug file name. Esc loads nothing and keeps the breakpoints.
void load_command(Debugger& d);
