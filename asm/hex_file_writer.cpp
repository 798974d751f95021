/*
 * Writes a code image as Intel HEX text. intel_hex_bytes walks the gaps, data_run cuts each
 * stretch between them into records, and data_record formats one with its checksum.
 */
#include "asm/hex_file_writer.h"

#include <cstring>

#include "asm/file_output_messages.h"
#include "asm/messages.h"

namespace {

void data_record(std::string& s, uint16_t address, const uint8_t* bytes, unsigned count) {
    unsigned sum = count + (address >> 8) + (address & 0xFF);
    char field[16];
    std::snprintf(field, sizeof field, ":%02X%04X00", count, unsigned(address));
    s += field;
    for (unsigned i = 0; i < count; ++i) {
        std::snprintf(field, sizeof field, "%02X", unsigned(bytes[i]));
        s += field;
        sum += bytes[i];
    }
    // The checksum brings the sum of all record bytes to 0 modulo 256: the single byte C3h at
    // 0100h sums to C5h and gets 3Bh. The outer mask turns 100h into 00.
    std::snprintf(field, sizeof field, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    s += field;
}

// One run of data at consecutive offsets: records of 16 bytes, split where
// the address wraps past FFFFh.
void data_run(std::string& s, const uint8_t* image, unsigned from, unsigned to, uint16_t origin) {
    while (from < to) {
        uint16_t address = uint16_t(origin + from);
        unsigned count = to - from < 16 ? to - from : 16;
        // With address FFF8h the room is 8, so the next record starts at 0000h.
        unsigned room = 0x10000u - address;
        if (count > room) count = room;
        data_record(s, address, image + from, count);
        from += count;
    }
}

}  // namespace

std::string intel_hex_bytes(const uint8_t* image, uint16_t L, uint16_t origin, const gap_list& gaps,
                            std::optional<uint16_t> start) {
    std::string s;
    unsigned at = 0;
    // Gaps must come in rising order without overlap. A gap (3, 2) in 10 bytes leaves runs 0-2 and
    // 5-9.
    for (const auto& [offset, count] : gaps) {
        data_run(s, image, at, offset, origin);
        at = unsigned(offset) + count;
    }
    data_run(s, image, at, L, origin);
    if (start) {
        // Length 4 and type 3; the zero fields add nothing. Start 0100h sums to 8, giving F8h.
        unsigned sum = 4 + 3 + (*start >> 8) + (*start & 0xFF);
        char field[32];
        std::snprintf(field, sizeof field, ":040000030000%04X%02X\n", unsigned(*start), (0x100 - (sum & 0xFF)) & 0xFF);
        s += field;
    }
    s += ":00000001FF\n";
    return s;
}

output_messages hex_file_messages(const std::string& name, FILE* out) {
    return file_output_messages(name, out, msg::hex_file_created);
}
