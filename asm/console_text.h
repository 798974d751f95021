// Console output of the driver and the writers: system texts (UTF-8
// literals) checked against CP866 once and printed as UTF-8; file names go
// out byte for byte as the user gave them.
#pragma once

#include <cstdio>
#include <string_view>

// Prints a system text that has no format directives.
void say_text(FILE* out, const char* text);
// Prints the texts before and after around a file name.
void say_with_name(FILE* out, const char* before, std::string_view name, const char* after);
// The message for an output file that could not be written in full.
void say_write_failed(FILE* out, std::string_view name, int error);
