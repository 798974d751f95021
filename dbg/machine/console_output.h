// Where the CP/M console's output goes: the program's bytes (CP866) as it
// writes them, to standard output, a capture or a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class ConsoleOutput {
public:
    virtual ~ConsoleOutput() = default;
    virtual void write(const uint8_t* bytes, size_t n) = 0;

    void write(std::string_view text) { write(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    void put(uint8_t byte) { write(&byte, 1); }
};
