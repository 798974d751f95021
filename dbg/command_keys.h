// Keys of the debugger's commands that the PC keyboard's table in tui/keys.h
// does not name: scan code × 256 + character, as the key decoder gives them.
#pragma once

#include "tui/keys.h"

namespace move_key {
constexpr KeyCode F4 = key::F4;
constexpr KeyCode AltF4 = 0x6B00, AltF8 = 0x6F00, AltF9 = 0x7000;
constexpr KeyCode CtrlG = 0x2207;  // character 07h with the scan code of G
constexpr KeyCode AltS = 0x1F00;
}  // namespace move_key
