// File names made harmless for printing: a name is whatever bytes the file
// system holds, and its control characters must not act on the terminal.
#pragma once

#include <string>
#include <string_view>

// A copy of name for standard output or error (UTF-8): every C0 control
// (TAB included), DEL, every C1 control (U+0080-U+009F) and every byte that
// is not part of a valid UTF-8 sequence becomes "\ooo", the octal value of
// each of its bytes; every other character is kept as it is.
std::string printable_name(std::string_view name);

// A UTF-8 name as CP866 screen text: each character code page 866 has
// becomes its byte, every control character, other character and invalid
// byte a '?'.
std::string printable_name_cp866(std::string_view name);
