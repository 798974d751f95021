// NAME.hex: the code image in Intel HEX, data records of up to 16 bytes at
// consecutive addresses (origin included), a new record where the address
// jumps, gaps and reserved bytes left out, then the start record (type 03,
// CS 0000h, IP the start address) when there is a start address, then the
// end record :00000001FF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "asm/output_set.h"

using gap_list = std::vector<std::pair<uint16_t, uint16_t>>;  // (offset, count)

std::string intel_hex_bytes(const uint8_t* code_image, uint16_t L, uint16_t origin, const gap_list& gaps,
                            std::optional<uint16_t> start);

// Its messages in an output set: its console line, and the failures.
output_messages hex_file_messages(const std::string& name, FILE* out);
