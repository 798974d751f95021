// The code pages a source text may be written in: UTF-8, CP866 (the kit's)
// or CP1251 (the Russian Windows one), and how to tell them apart. The
// assembler and the debugger's source view read a source the same way.
#pragma once

#include <cstdint>
#include <string_view>

enum class SourceEncoding : uint8_t { utf8, cp866, cp1251 };

// The encoding of a whole text: UTF-8 when it starts with the byte order
// mark or is valid UTF-8; otherwise CP866 or CP1251 by the bytes that are
// letters in one code page and not in the other (C0-DF and F2-FF for
// CP1251, 80-AF for CP866), a tie going to CP866. Three or more of one byte
// in a row (a frame line of CP866 box characters) count for neither.
SourceEncoding detect_source_encoding(std::string_view bytes);

// The UTF-8 byte order mark at the start of bytes.
bool has_byte_order_mark(std::string_view bytes);

// The text is valid UTF-8.
bool is_valid_utf8(std::string_view text);

// The Unicode character of a CP1251 byte (0 for the one byte it leaves
// unassigned, 98h).
char32_t cp1251_char(unsigned char byte);
