// NAME.lst: the title block and one row per instruction decoded from the
// code image (CP866, CR LF line ends).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "asm/output_set.h"

// How the listing shows one opcode: its text ("MOV\t A,\t M", "MVI\t B,",
// "JMP") and its length in bytes; length 0 for an undefined opcode.
struct listing_opcode {
    const char* text;
    int length;
};
listing_opcode listing_opcode_of(uint8_t opcode);

// The whole listing of code_image[0..L) as it goes to disk. A byte that is
// no opcode gets a row of its own with the text DB, and the rows go on.
std::string listing_bytes(const uint8_t* code_image, uint16_t L);

// The listing's messages for an output set: the announcement and its failures.
output_messages listing_messages(const std::string& name, FILE* out);

// Writes the listing file name alone and prints its messages to out (UTF-8).
// Gives 1 when the file was replaced in full, 0 when it could not be (the old
// file is then left as it was).
int write_listing(const char* name, const uint8_t* code_image, uint16_t L, FILE* out = stdout);
