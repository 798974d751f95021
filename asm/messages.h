// Console messages of the assembler: texts are written as UTF-8 literals,
// turned into CP866 to be formatted, and printed to the run's stream as UTF-8.
#pragma once

#include <cstdio>
#include <string_view>

// Formats the system text fmt (UTF-8 literal) with its arguments and prints
// it to out. Arguments are CP866 bytes (source words are plain ASCII).
void say(FILE* out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Prints bytes exactly as given (file names typed by the user).
void say_raw(FILE* out, std::string_view bytes);
