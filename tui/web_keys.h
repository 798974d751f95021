// A browser's key event as the kit's KeyCode: the event's `code` (the key's
// place on the keyboard), its `key` (the character it types) and the held
// modifiers. The PC keyboard's codes follow from the place, so Alt+letter
// works whatever layout or system turns it into another character.
#pragma once

#include <string_view>

#include "tui/keys.h"

namespace web_mod {
constexpr unsigned shift = 1, ctrl = 2, alt = 4, meta = 8;
}

// 0 when the event is no key of the kit (a lone modifier, Caps Lock, a
// character outside code page 866, anything with the system key held).
KeyCode web_key_code(std::string_view code, std::string_view key, unsigned mods);
