/*
 * Lets the chosen encoding replace the one found by the base reader, while detect keeps it and
 * notes CP1251, and skips comments by watching the line count.
 */
#include "asm/asm_context.h"

asm_context::asm_context(const char* name, int capacity, message_sink out, encoding_choice encoding)
    : scanner(name, capacity, std::move(out)) {
    switch (encoding) {
    case encoding_choice::detect: detected_cp1251_ = this->encoding() == SourceEncoding::cp1251; break;
    case encoding_choice::utf8: read_as(SourceEncoding::utf8); break;
    case encoding_choice::cp866: read_as(SourceEncoding::cp866); break;
    case encoding_choice::cp1251: read_as(SourceEncoding::cp1251); break;
    }
}

void asm_context::skip_comment() {
    // The count rises as the line end is read, so the loop stops just past it.
    line_number start = line();
    while (line() == start && !at_end()) getc();
    unget();
}
