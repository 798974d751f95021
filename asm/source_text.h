// The code pages a source may be written in and the characters of its
// strings: the source may be UTF-8, CP866 or CP1251; the program stores
// CP866, the kit's code page.
#pragma once

#include <string>
#include <string_view>

enum class source_encoding { utf8, cp866, cp1251 };

// How the encoding of a source is chosen: found from its bytes, or named by
// the user (--encoding).
enum class encoding_choice { detect, utf8, cp866, cp1251 };

// The encoding of a whole source: UTF-8 when it starts with the byte order
// mark or is valid UTF-8; otherwise CP866 or CP1251 by the bytes that are
// letters in one code page and not in the other (C0-DF and F2-FF for
// CP1251, 80-AF for CP866), a tie going to CP866. Three or more of one byte
// in a row (a frame line of CP866 box characters) count for neither.
source_encoding detect_encoding(std::string_view bytes);

// The UTF-8 byte order mark at the start of bytes.
bool has_byte_order_mark(std::string_view bytes);

// Turns the raw bytes of a string into CP866. False when a character has no
// place in CP866; bad is then that character. In a UTF-8 source bytes that
// are no valid UTF-8 are taken as CP866 already.
bool string_to_cp866(std::string_view raw, source_encoding encoding, std::string& cp866, char32_t& bad);

// A line of the source as UTF-8, for the listing with the source text.
std::string source_line_utf8(std::string_view line, source_encoding encoding);

// The text is valid UTF-8.
bool is_valid_utf8(std::string_view text);

// The Unicode character of a CP1251 byte (0 for the one byte it leaves
// unassigned, 98h).
char32_t cp1251_char(unsigned char byte);
