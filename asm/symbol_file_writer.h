// NAME.sym: the origin, the start address, the source's name, every label
// and constant, and the first address of every source line, for the
// debugger. ASCII but for the source name (its control characters as
// \ooo), LF line ends, one record a line, one blank between fields, values
// in four upper-case hexadecimal digits, records in this order:
//     ORG hhhh            the image's first address (the ORG without code)
//     START hhhh          only when END names a start address
//     SOURCE name         the source file's name in NAME.sym's folder
//     LABEL hhhh NAME     every label, in source order
//     EQU hhhh NAME       every constant, in source order, after the labels
//     LINE n hhhh         every source line that placed bytes, in line
//                         order: its number from 1 and its first address
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "asm/output_set.h"
#include "asm/program_image.h"
#include "asm/symbols.h"

struct symbol_file_input {
    uint16_t origin;
    std::optional<uint16_t> start;
    std::string_view source;  // empty: no SOURCE record
    const std::vector<symbol>* symbols;
    const std::vector<placed_run>* runs;  // nullptr: no LINE records
};

std::string symbol_file_bytes(const symbol_file_input& in);

// Its messages in an output set: none while it is written (the console text
// stays as without it), the failures as every output's.
output_messages symbol_file_messages(const std::string& name, FILE* out);
