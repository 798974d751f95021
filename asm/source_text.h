// The code pages a source may be written in and the characters of its
// strings: the source may be UTF-8, CP866 or CP1251; the program stores
// CP866, the kit's code page.
#pragma once

#include <string>
#include <string_view>

#include "base/source_encoding.h"

// How the encoding of a source is chosen: found from its bytes, or named by
// the user (--encoding).
enum class encoding_choice { detect, utf8, cp866, cp1251 };

// Turns the raw bytes of a string into CP866. False when a character has no
// place in CP866; bad is then that character. In a UTF-8 source bytes that
// are no valid UTF-8 are taken as CP866 already.
bool string_to_cp866(std::string_view raw, SourceEncoding encoding, std::string& cp866, char32_t& bad);

// A line of the source as UTF-8, for the listing with the source text.
std::string source_line_utf8(std::string_view line, SourceEncoding encoding);
