// The code window's rows in each of its views: the disassembly (one
// instruction a row), the source (one source line a row, with the address
// of each line that placed bytes) and the mixed view (each instruction, or
// a data line's bytes, followed by the source lines that made it, the lines
// without bytes just above it included). Data lines are listed as their
// bytes, never disassembled. Without a source, or outside its bytes, the
// rows are the disassembly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbg/machine/debugger_model.h"

enum class RowMark : uint8_t { normal, pc, breakpoint };

struct CodeRow {
    std::string text;  // CP866, exactly the window's width
    RowMark mark = RowMark::normal;
};

// count rows of width characters from address in the view (address takes
// the place of the model's top_line).
std::vector<CodeRow> code_rows(const DebuggerModel& model, CodeViewKind view, uint16_t address, int count, int width);

// A text cut to width, its last character '→' when something was left out,
// and blanks up to width.
std::string fit_text(std::string_view text, int width);
