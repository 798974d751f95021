// NAME.hex: the code image in Intel HEX, data records of up to 16 bytes at
// consecutive addresses (origin included), a new record where the address
// jumps, reserved gaps left out, then the end record :00000001FF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "asm/output_set.h"

using gap_list = std::vector<std::pair<uint16_t, uint16_t>>;  // (offset, count)

std::string intel_hex_bytes(const uint8_t* code_image, uint16_t L, uint16_t origin, const gap_list& gaps);

// Its messages in an output set: its console line, and the failures.
output_messages hex_file_messages(const std::string& name, FILE* out);
