// A program file of any kind the debugger runs, read into placed bytes:
// the debug file of the assembler (its code image), a CP/M .com program,
// Intel HEX, or raw bytes. The kind comes from the extension, in any case.
#pragma once

#include <cstdint>
#include <string>

#include "dbg/machine/intel_hex.h"
#include "emu/memory.h"

enum class ProgramKind : uint8_t { debug, com, hex, raw };

ProgramKind program_kind(const std::string& name);
bool is_hex_file_name(const std::string& name);

constexpr uint16_t kComOrigin = 0x0100;
constexpr uint32_t kComMaxSize = 0x10000 - kComOrigin;  // up to FFFFh
constexpr uint32_t kTextMaxSize = 16u << 20;            // HEX text of a full 64 KiB is under 200 KiB

struct ProgramImage {
    std::vector<HexChunk> chunks;  // none past FFFFh: a wrapping image is split
    uint16_t entry = 0;            // PC for the program: load address, 0100h, or as the HEX file says
};

// Reads path as kind; a debug file or raw bytes are placed from
// load_address (wrapping at FFFFh as the debugger's loader does). False with
// a whole Russian message (the name in it made printable) when the file
// cannot be read or is malformed.
bool read_program_file(const std::string& path, ProgramKind kind, uint16_t load_address, ProgramImage& image,
                       std::string& error);

// The bytes of a regular file of at most max_size bytes; false with the
// reason in Russian (without the name) otherwise.
bool read_whole_file(const std::string& path, uint64_t max_size, std::vector<uint8_t>& bytes, std::string& error);

// Writes the chunks to memory in order.
void place_program(const ProgramImage& image, EmulatedMemory& memory);
