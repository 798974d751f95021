// Loading an Intel HEX file into the debugger: the bytes at the file's own
// addresses and PC at its start address (else its lowest address), then
// what follows every load (breakpoints removed, the code window on PC).
#pragma once

#include <string>

struct Debugger;

// False, with memory and PC unchanged, when the file cannot be read or a
// record is malformed; the breakpoints are removed and the code window
// anchored on PC all the same.
bool debugger_load_hex(Debugger& d, const std::string& path);
