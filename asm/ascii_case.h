// Upper and lower case of the ASCII letters, the only letters words of the
// language have; every other byte stays as it is.
#pragma once

#include <string>
#include <string_view>

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

inline void fold_to_lower(std::string& s) {
    for (char& c : s) c = ascii_lower(c);
}

inline std::string ascii_lowered(std::string_view s) {
    std::string l(s);
    fold_to_lower(l);
    return l;
}

inline std::string ascii_uppered(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = ascii_upper(c);
    return u;
}
