// A name (a file name as typed or found) made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

// name with every control character shown as a backslash and three octal
// digits: the C0 controls (TAB included) and DEL, the C1 controls
// U+0080-U+009F written in UTF-8 (C2 80 ... C2 9F, both bytes shown), and a
// raw byte 80-9F that is not part of valid UTF-8. Everything else, invalid
// UTF-8 included, is kept byte for byte.
std::string printable_name(std::string_view name);
