// Small drawing helpers shared by the debugger's windows and dialogs.
#pragma once

#include <cstdint>
#include <string_view>

// Writes CP866 text from (row, col) in attribute, cell by cell; control
// bytes are shown as their glyphs.
void put_text(int row, int col, uint8_t attribute, std::string_view text);
// A system text written as UTF-8, converted to CP866 and written as put_text.
void put_utf8(int row, int col, const char* utf8, uint8_t attribute);
// value as `digits` uppercase hexadecimal digits, zero-filled.
void put_hex(int row, int col, uint8_t attribute, unsigned value, int digits);
// value as 8 binary digits.
void put_bin8(int row, int col, uint8_t attribute, uint8_t value);
// An editor's key help: the bottom row blanked in 17h, then the CP866 text at column 0.
void put_editor_help(std::string_view text);
