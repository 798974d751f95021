// The benchmark loop (emu/bench/loop_program.h) as a debug file the
// debugger loads.
#pragma once

#include <cstdio>
#include <string>

#include "emu/bench/loop_program.h"

// The debug file layout: the line table (4 bytes an entry; none here), the
// code image, then the entry count N and the image length L, each 16 bits
// low byte first. Written beside and renamed into place; false on failure.
inline bool write_loop_dbg(const std::string& path, const LoopProgram& p) {
    std::string bytes(p.code.begin(), p.code.end());
    const size_t L = p.code.size();
    bytes += {0, 0, static_cast<char>(L & 0xFF), static_cast<char>(L >> 8)};
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
