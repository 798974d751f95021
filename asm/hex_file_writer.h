// NAME.hex: the code image in Intel HEX, data records of up to 16 bytes at
// consecutive addresses (origin included), a new record where the address
// jumps, reserved gaps left out, then the end record :00000001FF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using gap_list = std::vector<std::pair<uint16_t, uint16_t>>;  // (offset, count)

std::string intel_hex_bytes(const uint8_t* code_image, uint16_t L, uint16_t origin, const gap_list& gaps);

// Writes the file and prints its console line; 1, or 0 after the message.
int write_hex_file(const char* name, const uint8_t* code_image, uint16_t L, uint16_t origin,
                   const gap_list& gaps, FILE* out);
