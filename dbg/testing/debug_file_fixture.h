// Test support: debug files as the assembler writes them, written into a
// scratch directory.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

// A scratch directory removed at the end of the test.
using ScratchDir = TempDir;

inline void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A debug file as the assembler writes it: a header, N line entries, the
// code image, then N and L little-endian.
inline std::vector<uint8_t> debug_file_bytes(const std::vector<uint8_t>& code, uint16_t entries = 1,
                                             const std::string& header = "test file : prog.dbg") {
    std::vector<uint8_t> out(header.begin(), header.end());
    for (uint16_t i = 0; i < entries; ++i) {
        out.push_back(static_cast<uint8_t>(i + 1));
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(0);
    }
    out.insert(out.end(), code.begin(), code.end());
    const uint16_t length = static_cast<uint16_t>(code.size());
    for (uint16_t v : {entries, length}) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}
