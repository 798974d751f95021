// Intel HEX text read into placed chunks of bytes for the 64 KiB machine.
//
// Records: 00 data, 01 end of file; 02 and 04 (extended address) only when
// they give 0, since nothing lies above FFFFh; 03 (start segment address
// CS:IP) only with CS = 0 and 05 (start linear address) only with its upper
// 16 bits 0, for the same reason. Every
// record's checksum is checked. Empty lines are skipped, a CR before the LF
// is allowed; anything after the end record is not read. A file without an
// end record is refused, so a cut file does not load half.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HexChunk {
    uint16_t address;
    std::vector<uint8_t> bytes;  // never past FFFFh
};

struct HexImage {
    std::vector<HexChunk> chunks;  // in file order; a later chunk wins
    bool has_start = false;        // a record 03 or 05 was read
    uint16_t start = 0;
};

struct HexError {
    int line = 0;         // 1-based; 0 for an error of the whole file
    std::string message;  // Russian, without the line number
};

// Parses text; false with error filled when a record is malformed.
bool parse_intel_hex(std::string_view text, HexImage& image, HexError& error);

// Where a loaded image starts: the start record's address, else the lowest
// address of a data byte, else 0.
uint16_t hex_entry_point(const HexImage& image);
