/*
 * Builds the debug file as one string and hands it to an output_set together with its messages.
 * The text at the front has no fixed length because of the file name, so the two counts stand
 * last: from them a reader works back over L bytes of code and 4 * N bytes of line table. With N =
 * 2 and L = 5 that is the last 8 + 5 + 4 = 17 bytes.
 */
#include "asm/debug_file_writer.h"

#include "asm/file_output_messages.h"

#include <cstring>

#include "asm/messages.h"
#include "base/cp866.h"

namespace {

// One line of free text; readers find everything from the end of the file.
constexpr const char* kSignature = "Ассемблер К580ВМ80 v 1.00b (c) 1995 авторы. Отладочный";
constexpr const char* kNameTag = " файл : ";

// Low byte first: 1234h is stored as 34h 12h.
void put16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

}  // namespace

std::string debug_file_bytes(const char* name, const line_entry* line_table, uint16_t N, const uint8_t* code_image,
                             uint16_t L) {
    std::string s = cp866::from_utf8(kSignature);
    s += cp866::from_utf8(kNameTag);
    s += name;
    s.reserve(s.size() + 4 * size_t(N) + L + 4);
    for (unsigned i = 0; i < N; ++i) {
        put16(s, line_table[i].line);
        put16(s, line_table[i].offset);
    }
    s.append(reinterpret_cast<const char*>(code_image), L);
    put16(s, N);
    put16(s, L);
    return s;
}

output_messages debug_file_messages(const std::string& name, FILE* out) {
    return file_output_messages(name, out, msg::debug_file_created);
}

int write_debug_file(const char* name, const line_entry* line_table, uint16_t N, const uint8_t* code_image, uint16_t L,
                     FILE* out) {
    output_set set;
    set.add(name, debug_file_bytes(name, line_table, N, code_image, L), debug_file_messages(name, out));
    return set.commit() ? 1 : 0;
}
