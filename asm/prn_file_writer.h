// NAME.prn: the listing with the source, in UTF-8 with LF line ends. Per
// source line the address of its first byte, the bytes it produced (four
// to a row, more on continuation rows; reserved bytes left out), its number
// and its text as written; then the labels and constants by name with
// their values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "asm/output_set.h"
#include "asm/program_image.h"
#include "asm/source_text.h"
#include "asm/symbols.h"

struct prn_input {
    std::string_view source;  // the source file's bytes
    SourceEncoding encoding;
    const program_image* program;
    const std::vector<symbol>* symbols;
};

std::string prn_file_bytes(const prn_input& in);

// Its messages in an output set: its console line, and the failures.
output_messages prn_file_messages(const std::string& name, FILE* out);
