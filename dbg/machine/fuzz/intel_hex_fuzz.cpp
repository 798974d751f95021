// Fuzzes the Intel HEX reader on arbitrary text: it must accept or refuse
// without fault, and what it accepts must stay within 64 KiB.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dbg/machine/intel_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HexImage image;
    HexError error;
    if (parse_intel_hex(std::string_view(reinterpret_cast<const char*>(data), size), image, error)) {
        for (const HexChunk& c : image.chunks)
            if (c.bytes.empty() || c.address + c.bytes.size() > 0x10000) std::abort();
        (void)hex_entry_point(image);
    } else if (error.message.empty() || error.line < 0) {
        std::abort();
    }
    return 0;
}
