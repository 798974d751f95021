// NAME.prn: the listing with the source, in UTF-8 with LF line ends. Per
// source line its address (origin included), the bytes it produced (four to
// a row, more on continuation rows), its number and its text as written;
// then the labels and constants by name with their values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "asm/output_set.h"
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

// The source file read again, for the text of its lines; false when it
// cannot be read.
bool read_source_again(const char* source_name, std::string& text);

// Its messages in an output set: its console line, and the failures.
output_messages prn_file_messages(const std::string& name, FILE* out);
