// One-line input editor in a fixed-width field; each edit names the filter of
// the characters it takes.
#pragma once

#include <cstdint>

// Takes a key in console form; non-zero when it is to be entered as a character.
using LineEditFilter = int (*)(uint16_t key);

int accept_printable(uint16_t key);  // 32 ... 255
int accept_hex_digit(uint16_t key);  // 0-9, A-F, a-f

// Edits the NUL-terminated CP866 text in place (the buffer holds max_length + 1
// bytes) until Enter or Esc; Esc puts back the text it held on entry. Only
// keys that filter takes are entered as characters.
void line_edit(char* text, int max_length, int column, int row, int width, uint8_t attribute, LineEditFilter filter);
