// Everything one assembly run works on: the source reader, the label and
// reference lists with their scratch file, the serial counters, the origin.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "asm/label_list.h"
#include "asm/scanner.h"

class asm_context : public scanner {
public:
    // Opens the source with a read buffer of capacity characters and creates
    // the two lists over a private scratch file in the temporary directory.
    // Every message of the run goes to out (UTF-8).
    asm_context(const char* name, int capacity, FILE* out = stdout);
    ~asm_context() override;

    // True when the context could not be built or the reader met a fault;
    // the pass then does nothing and fails.
    bool failed() const { return failed_ || word_too_long() || read_failed(); }
    void set_failed() { failed_ = true; }

    // Skips a comment: reads to the end of the current line and puts the
    // line end back.
    void skip_comment();

    scratch_file scratch;  // declared first: outlives both lists
    std::unique_ptr<LIST> labels;
    std::unique_ptr<LIST> references;
    uint16_t label_serial = 1;
    uint16_t reference_serial = 1;
    uint16_t origin = 0;

private:
    bool failed_ = false;
};
