// Teaches curses the key sequences that the terminal description may lack.
#pragma once

#include "tui/key_decoder.h"

// After keypad mode is on: every xterm-style sequence of the keys the
// programs use that curses does not know gets a code of its own (from 0x2000
// up, clear of curses' own extended keys), and each sequence curses knows,
// the keypad's by their terminfo names included, is mapped to its KeyCode
// through decode_bytes, so both roads give the same key.
void register_terminal_keys(KeyDecoder& decoder);
