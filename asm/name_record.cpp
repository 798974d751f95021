/*
 * Packs a label's fields into the byte layout that the header's readers decode, and sizes and
 * compares such payloads for the list code.
 */
#include "asm/name_record.h"

#include <cstring>

void name_record::set(uint16_t serial, uint16_t value, line_number line, std::string_view name) {
    // A line equal to the mark must go wide too, or readers would expect eight more bytes that are
    // not there.
    const bool wide = line < 0 || line >= wide_line_mark;
    uint16_t fields[3] = {serial, value, wide ? wide_line_mark : uint16_t(line)};
    for (int i = 0; i < 3; ++i) {
        bytes[2 * i] = uint8_t(fields[i]);
        bytes[2 * i + 1] = uint8_t(fields[i] >> 8);
    }
    size_t at = 6;
    if (wide) {
        for (int i = 0; i < 8; ++i) bytes[at++] = uint8_t(uint64_t(line) >> (8 * i));
    }
    // A longer name is cut, which keeps the closing NUL inside the array.
    size_t n = name.size() < max_word_length ? name.size() : max_word_length;
    if (n) std::memcpy(bytes + at, name.data(), n);
    bytes[at + n] = 0;
}

size_t name_record_size(const void* payload) {
    const uint8_t* p = static_cast<const uint8_t*>(payload);
    // The constants count the NUL: a wide record named AB takes 15 + 2 = 17 bytes.
    return (record_line_is_wide(p) ? 15 : 7) + std::strlen(record_name(p));
}

int same_serial(const void* user, const uint8_t* payload) {
    return record_serial(static_cast<const uint8_t*>(user)) == record_serial(payload);
}

int same_name(const void* user, const uint8_t* payload) {
    const char* a = record_name(static_cast<const uint8_t*>(user));
    const char* b = record_name(payload);
    // Names differ early as a rule: a byte loop beats a call to strcmp.
    while (*a == *b) {
        if (*a == 0) return 1;
        ++a;
        ++b;
    }
    return 0;
}
