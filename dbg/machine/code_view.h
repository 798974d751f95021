// Where the code listing starts and how it moves: the first line's address,
// the start point the backward walk begins from, and the rule that keeps PC
// in view after a step.
#pragma once

#include <cstdint>

#include "emu/memory.h"

// What the code window lists: the disassembly, the program's source lines
// with their addresses, or each instruction followed by the lines that made it.
enum class CodeViewKind : uint8_t { disassembly, source, mixed };

struct CodeView {
    uint16_t top_line = 0;       // the address of the listing's first line
    uint16_t start_point = 0;    // where the backward walk starts
    uint16_t stop_at_start = 1;  // 1: the listing does not scroll above start_point
    uint16_t follow_margin = 4;  // lines kept above PC when the listing follows it
    // The source view's first line (an index) once it was scrolled there,
    // while it still leads to top_line; none before.
    uint32_t source_top = UINT32_MAX;
};

// Told when a backward walk has gone on long enough to deserve a notice,
// and when that walk has ended.
class WalkNotice {
public:
    virtual void long_walk_begins() = 0;
    virtual void long_walk_ends() = 0;

protected:
    ~WalkNotice() = default;
};

// The address the listing shows before target, found by walking forward
// from the start point. notice may be null.
uint16_t code_view_previous(const CodeView& view, const EmulatedMemory& memory, uint16_t target, WalkNotice* notice);

// One instruction up or down from top_line.
void code_view_scroll_up(CodeView& view, const EmulatedMemory& memory, WalkNotice* notice);
void code_view_scroll_down(CodeView& view, const EmulatedMemory& memory);

// Keeps pc in view: a PC above the first line or on the start point becomes
// the first line; one more than follow_margin lines below it gets
// follow_margin lines above it.
void code_view_follow(CodeView& view, const EmulatedMemory& memory, uint16_t pc, WalkNotice* notice);
