// Row 24: the debugger's key help, and the notices of a running trace or run.
#pragma once

// Fills the bottom row in 70h and writes the key help with its hot keys in red (74h).
void status_line_draw();
// Fills the bottom row in 17h and writes `text` (UTF-8) from column 0.
void status_line_notice(const char* text);
// Fills the bottom row with cell 7020h (while the menu runs).
void status_line_clear();
