// The PC keyboard's codes that both the terminal's and the browser's key
// decoders give: the function keys with their shift keys, and Alt with a digit.
#pragma once

#include "tui/keys.h"

// The shift key held with a key; Alt wins over Ctrl, and Ctrl over Shift.
enum class KeyShift { none, shift, ctrl, alt };

// Function key n (1 to 12) with shift held; 0 for another n.
KeyCode function_key_code(int n, KeyShift shift);
// Alt with the digit c ('0' to '9'); 0 for another character.
KeyCode alt_digit_code(char c);
