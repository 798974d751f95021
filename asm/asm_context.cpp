/*
 * Builds the state of one run in dependency order, the source first, then the scratch file, then
 * the two lists over it, and sets failed_ at the first step that fails.
 */
#include "asm/asm_context.h"

#include <new>

#include "asm/messages.h"

namespace {
constexpr uint32_t list_block_size = 3000;
}

asm_context::asm_context(const char* name, int capacity, FILE* out) : scanner(name, capacity, out) {
    if (read_failed()) {  // the reader has printed why; no scratch file then
        failed_ = true;
        return;
    }
    if (!scratch.create()) {
        say<msg::no_scratch_file>(out_);
        failed_ = true;
        return;
    }
    labels.reset(new (std::nothrow) LIST(scratch, list_block_size, out_));
    references.reset(new (std::nothrow) LIST(scratch, list_block_size, out_));
    if (!labels || !references || !labels->ok() || !references->ok()) {
        say<msg::no_memory>(out_);
        failed_ = true;
    }
}

asm_context::~asm_context() {
    references.reset();
    labels.reset();
}

void asm_context::skip_comment() {
    line_number start = line();
    while (line() == start && !at_end()) getc();
    // Putting the line end back also takes back its line count; at the end of the source this does
    // nothing.
    unget();
}
