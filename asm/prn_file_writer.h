// NAME.prn: the listing with the source, in UTF-8 with LF line ends. Per
// source line its address (origin included), the bytes it produced (four to
// a row, more on continuation rows), its number and its text as written;
// then the labels and constants by name with their values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "asm/source_text.h"
#include "asm/symbols.h"

struct prn_input {
    std::string_view source;  // the source file's bytes
    const uint8_t* code_image;
    uint16_t L;
    uint16_t origin;
    const program_map* map;
    const std::vector<symbol>* symbols;
    source_encoding encoding;  // as the pass found it
};

std::string prn_file_bytes(const prn_input& in);

// Reads the source source_name again, writes name and prints its console
// line; 1, or 0 after the message.
int write_prn_file(const char* name, const char* source_name, prn_input in, FILE* out);
