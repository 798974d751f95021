// The characters of strings and character constants: the source may be
// UTF-8 or CP866; the program stores CP866, the kit's code page.
#pragma once

#include <string>
#include <string_view>

// What the strings of one source have shown it to be. The first string with
// a byte above 7Fh decides: valid UTF-8 makes the source UTF-8, anything
// else CP866.
enum class source_encoding { unknown, utf8, cp866 };

// Turns the raw bytes of a string into CP866, deciding the encoding when it
// is still unknown. In a UTF-8 source a string that is valid UTF-8 is
// decoded; other strings are taken as CP866 already. False when a UTF-8
// character has no place in CP866; bad is then that character.
bool string_to_cp866(std::string_view raw, source_encoding& encoding, std::string& cp866, char32_t& bad);

// The text is valid UTF-8.
bool is_valid_utf8(std::string_view text);
