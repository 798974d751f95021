// Standard output of a batch run: the program's console bytes, trace lines
// and the final state, with the last byte remembered so the final state can
// start on a line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

class ConsoleOutput {
public:
    explicit ConsoleOutput(std::FILE* out) : out_(out) {}

    void write(const void* bytes, size_t n) {
        if (n == 0) return;
        if (std::fwrite(bytes, 1, n, out_) != n) failed_ = true;
        last_ = static_cast<const uint8_t*>(bytes)[n - 1];
    }
    void write(std::string_view text) { write(text.data(), text.size()); }
    void put(uint8_t byte) { write(&byte, 1); }

    // A line end unless nothing was written or the last byte was one.
    void start_line() {
        if (last_ != '\n') put('\n');
    }
    // False when a write or the flush failed (a full disk, a closed pipe).
    bool flush() { return std::fflush(out_) == 0 && !failed_; }

private:
    std::FILE* out_;
    uint8_t last_ = '\n';
    bool failed_ = false;
};
