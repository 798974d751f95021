// One-line input editor in a fixed-width field, with a replaceable key filter.
#pragma once

#include <cstdint>

// Takes a key in console form; non-zero when it is to be entered as a character.
using LineEditFilter = int (*)(uint16_t key);

// The filter shared by every edit; accept_printable at start.
extern LineEditFilter line_edit_filter;

int accept_printable(uint16_t key);  // 32 ... 255
int accept_hex_digit(uint16_t key);  // 0-9, A-F, a-f

// Edits the NUL-terminated CP866 text in place (the buffer holds max_length + 1
// bytes) until Enter or Esc; Esc puts back the text it held on entry.
void line_edit(char* text, int max_length, int column, int row, int width, uint8_t attribute);
