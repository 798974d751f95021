// NAME.dbg, the file the debugger loads: a signature, " файл : " and the
// file's own name, the line table, the code image, then N and L.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "asm/assembler.h"
#include "asm/output_set.h"

// The whole debug file as it goes to disk; name is the debug file's name as
// the driver built it (bytes as typed).
std::string debug_file_bytes(const char* name, const line_entry* line_table, uint16_t N, const uint8_t* code_image,
                             uint16_t L);

// The debug file's messages for an output set: the announcement and its
// failures.
output_messages debug_file_messages(const std::string& name, FILE* out);

// Writes the debug file name alone and prints its messages to out (UTF-8).
// Gives 1 when the file was replaced in full, 0 when it could not be (the
// old file is then left as it was).
int write_debug_file(const char* name, const line_entry* line_table, uint16_t N, const uint8_t* code_image, uint16_t L,
                     FILE* out = stdout);
