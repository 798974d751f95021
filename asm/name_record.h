// The payload of both label lists: serial, value and line (16-bit
// little-endian), then the name, NUL-terminated; 7 + name length bytes.
// A line of 65 535 or more has FFFFh in the line field and its full number
// as 64 bits (little-endian) before the name: 15 + name length bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "asm/scanner.h"

constexpr uint16_t wide_line_mark = 0xFFFF;

struct name_record {
    uint8_t bytes[6 + 8 + max_word_length + 1];

    void set(uint16_t serial, uint16_t value, line_number line, std::string_view name);
};

// Field readers, inline in every build (the searches call them per record).
[[gnu::always_inline]] inline uint16_t record_serial(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
[[gnu::always_inline]] inline uint16_t record_value(const uint8_t* p) { return uint16_t(p[2] | p[3] << 8); }
[[gnu::always_inline]] inline bool record_line_is_wide(const uint8_t* p) {
    return uint16_t(p[4] | p[5] << 8) == wide_line_mark;
}
[[gnu::always_inline]] inline line_number record_line(const uint8_t* p) {
    if (!record_line_is_wide(p)) return uint16_t(p[4] | p[5] << 8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[6 + i];
    return line_number(v);
}
[[gnu::always_inline]] inline const char* record_name(const uint8_t* p) {
    return reinterpret_cast<const char*>(p + (record_line_is_wide(p) ? 14 : 6));
}

// Size function for LIST::Add.
size_t name_record_size(const void* payload);
// Predicates for LIST::Search; user is a name_record payload.
int same_serial(const void* user, const uint8_t* payload);
int same_name(const void* user, const uint8_t* payload);
