/*
 * Moves the source and mixed views while keeping two positions in step: source_top, a line index,
 * and top_line, an address. A scroll finds the current line from them, shifts it and writes
 * top_line back, so whatever acts on the address follows the view. A scroll that gives back false
 * has changed nothing.
 */
#include "dbg/machine/source_view.h"

#include <algorithm>

std::optional<uint16_t> source_line_anchor(const ProgramSource& source, uint32_t index) {
    if (const std::optional<uint32_t> next = next_addressed_line(source, index)) return source.lines[*next].address;
    for (uint32_t i = std::min<uint32_t>(index, static_cast<uint32_t>(source.lines.size())); i-- > 0;)
        if (source.lines[i].address) return source.lines[i].address;
    return std::nullopt;
}

std::optional<uint32_t> source_view_first(const CodeView& view, const ProgramSource& source) {
    if (!source.loaded || source.lines.empty()) return std::nullopt;
    // source_top counts only while its anchor is still top_line; once another move has changed the
    // address, the line is looked up afresh.
    if (view.source_top < source.lines.size() && source_line_anchor(source, view.source_top) == view.top_line)
        return view.source_top;
    return source_line_holding(source, view.top_line);
}

bool source_view_scroll(CodeView& view, const ProgramSource& source, int lines) {
    const std::optional<uint32_t> first = source_view_first(view, source);
    if (!first) return false;
    const int64_t last = static_cast<int64_t>(source.lines.size()) - 1;
    const auto to = static_cast<uint32_t>(std::clamp<int64_t>(int64_t{*first} + lines, 0, last));
    view.source_top = to;
    if (const std::optional<uint16_t> anchor = source_line_anchor(source, to)) view.top_line = *anchor;
    return true;
}

bool mixed_view_scroll(CodeView& view, const ProgramSource& source, int lines) {
    const std::optional<uint32_t> line = source_line_starting(source, view.top_line);
    if (!line) return false;
    const auto at = std::find(source.by_address.begin(), source.by_address.end(), *line);
    const int64_t k = (at - source.by_address.begin()) + lines;
    // Past either end of the program the disassembly goes on.
    if (k < 0 || k >= static_cast<int64_t>(source.by_address.size())) return false;
    // by_address must list placed lines only, since the address is read without a test.
    view.top_line = *source.lines[source.by_address[static_cast<size_t>(k)]].address;
    return true;
}
