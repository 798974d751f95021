// The characters of strings and character constants: the source may be
// UTF-8 or CP866; the program stores CP866, the kit's code page.
#pragma once

#include <string>
#include <string_view>

// Turns the raw bytes of a string into CP866. Text that is valid UTF-8 is
// read as UTF-8; other text is taken as CP866 already. False when a UTF-8
// character has no place in CP866; bad is then that character.
bool string_to_cp866(std::string_view raw, std::string& cp866, char32_t& bad);
