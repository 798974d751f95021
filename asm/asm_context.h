// Everything one assembly run works on: the source reader with its reading
// state, the label table and the program image.
#pragma once

#include <cstdint>
#include <optional>

#include "asm/item.h"
#include "asm/program_image.h"
#include "asm/scanner.h"
#include "asm/source_text.h"
#include "asm/symbols.h"

class asm_context : public scanner {
public:
    // Opens the source (its encoding as chosen) with every message of the
    // run going to out.
    asm_context(const char* name, int capacity, message_sink out, encoding_choice encoding);
    asm_context(const char* name, int capacity, FILE* out, encoding_choice encoding)
        : asm_context(name, capacity, message_sink{out}, encoding) {}

    // True when the reader met a fault; the pass then does nothing and fails.
    bool failed() const { return word_too_long() || read_failed(); }

    // Skips a comment: reads to the end of the current line and puts the
    // line end back.
    void skip_comment();

    // The encoding was found from the bytes as CP1251 (said in a warning).
    bool detected_cp1251() const { return detected_cp1251_; }

    // Reading state of the pass: up to two items of lookahead, where the
    // last item taken stands (the place of messages and line entries), and
    // where the current statement began.
    item lookahead{item_end};
    bool has_lookahead = false;
    item lookahead2{item_end};  // the item after lookahead, when read
    bool has_lookahead2 = false;
    source_pos item_at{1, 1};
    source_pos statement_at{1, 1};
    uint16_t statement_address = 0;  // $: the location counter where the statement began
    bool ended = false;              // END was met
    bool org_seen = false;           // an ORG has set the location counter
    std::optional<uint16_t> start;   // END's start address

    label_table labels;
    program_image program;

private:
    bool detected_cp1251_ = false;
};
