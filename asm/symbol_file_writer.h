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

#include "asm/symbols.h"

std::string symbol_file_bytes(uint16_t origin, std::optional<uint16_t> start,
                              const std::vector<symbol>& symbols);

// Writes the file without a console line; 1, or 0 after the message of a
// file that could not be created or written.
int write_symbol_file(const char* name, uint16_t origin, std::optional<uint16_t> start,
                      const std::vector<symbol>& symbols, FILE* out);
