// NAME.dbg, the file the debugger loads: a signature, " файл : " and the
// file's own name, the line table, the code image, then N and L.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "asm/assembler.h"

// The whole debug file as it goes to disk; name is the debug file's name as
// the driver built it (bytes as typed).
std::string debug_file_bytes(const char* name, const line_entry* line_table, uint16_t N,
                             const uint8_t* code_image, uint16_t L);

// Writes the debug file name and prints its messages to out (UTF-8). Gives
// 1 when the file was written in full, 0 when it could not be created or
// written (a partly written file is removed).
int write_debug_file(const char* name, const line_entry* line_table, uint16_t N,
                     const uint8_t* code_image, uint16_t L, FILE* out = stdout);
