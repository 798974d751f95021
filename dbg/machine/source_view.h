// How the source view moves: its first line is a line of the source, which
// may be a comment; top_line (what Enter and F4 act on) is then the first
// line at or after it that placed bytes. A top_line set by any other move
// (a step, a jump to a label, a load) puts the line that holds it first.
#pragma once

#include <cstdint>
#include <optional>

#include "dbg/machine/code_view.h"
#include "dbg/machine/program_source.h"

// The address the source line at index leads to: its own or the next placed
// line's, else the last placed line's before it.
std::optional<uint16_t> source_line_anchor(const ProgramSource& source, uint32_t index);

// The source view's first line for the view's top_line; nothing when
// top_line lies outside the source's bytes (the disassembly is shown then).
std::optional<uint32_t> source_view_first(const CodeView& view, const ProgramSource& source);

// One line up or down; top_line follows. False when the view has no source
// line at top_line (the caller scrolls the disassembly instead).
bool source_view_scroll(CodeView& view, const ProgramSource& source, int lines);

// One placed line up or down in address order, as the mixed view steps;
// false when top_line starts no source line or the step leaves the program.
bool mixed_view_scroll(CodeView& view, const ProgramSource& source, int lines);
