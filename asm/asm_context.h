// Everything one assembly run works on: the source reader, the label and
// reference lists with their scratch file, the serial counters, the origin.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "asm/item.h"
#include "asm/label_list.h"
#include "asm/scanner.h"
#include "asm/source_text.h"
#include "asm/symbols.h"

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

    // Reading state of the pass: up to two items of lookahead, the line of the last
    // item taken (the line of messages and line entries), and where the
    // current statement began.
    item lookahead{item_end};
    bool has_lookahead = false;
    item lookahead2{item_end};  // the item after lookahead, when read
    bool has_lookahead2 = false;
    line_number item_line = 1;
    line_number statement_line = 1;
    uint16_t statement_address = 0;                       // $: origin + L where the statement began
    bool ended = false;                                   // END was met
    source_encoding encoding = source_encoding::unknown;  // as the strings show it

    symbol_table symbols;
    std::vector<pending_value> pending_values;
    program_map map;

private:
    bool failed_ = false;
};
