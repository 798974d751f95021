// Text from the command line or a file name, safe to print on a terminal:
// control characters (C0, DEL) become '?', everything else is kept.
#pragma once

#include <string>
#include <string_view>

inline std::string printable_text(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}
