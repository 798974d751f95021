// NAME.sym: the origin, the start address and every label and constant, for
// the debugger. ASCII, LF line ends, one record a line, one blank between
// fields, values in four upper-case hexadecimal digits:
//     ORG hhhh            the first origin (0000 without ORG)
//     START hhhh          only when END names a start address
//     LABEL hhhh NAME     every label, in source order
//     EQU hhhh NAME       every constant, in source order, after the labels
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "asm/output_set.h"
#include "asm/symbols.h"

std::string symbol_file_bytes(uint16_t origin, std::optional<uint16_t> start, const std::vector<symbol>& symbols);

// Its messages in an output set: none while it is written (the console text
// stays as without it), the failures as every output's.
output_messages symbol_file_messages(const std::string& name, FILE* out);
