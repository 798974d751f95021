// The text of one instruction as the code window lists it: the disassembly,
// or, with labels on, a label's name in place of an address operand that
// equals it, when the text still fits.
#pragma once

#include <cstdint>
#include <string>

#include "dbg/machine/debugger_model.h"

struct CodeText {
    std::string text;  // CP866
    uint16_t next;     // the address of the next instruction
};

// width: the characters the text may take (the window's line less the address).
CodeText code_text(const DebuggerModel& model, uint16_t address, int width);
