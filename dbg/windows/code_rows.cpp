/*
 * Turns a stretch of memory or source text into finished rows, each a text and a mark, without
 * touching the screen or the model. code_rows picks a builder for the view, and the builder
 * appends to one shared vector until it holds count rows. The builders that list memory get a text
 * and a next address for every row, and that address starts the following row. fit_text then gives
 * the texts the window's width, and mark_of decides how the row is to stand out.
 */
#include "dbg/windows/code_rows.h"

#include <cstdio>

#include "dbg/machine/source_view.h"
#include "dbg/windows/code_text.h"

namespace {

constexpr char kCutMark = '\x1A';   // → : code page 866 has no ellipsis
constexpr int kAddressColumns = 8;  // "  0100  " before a disassembled instruction

std::string hex4(uint16_t v) {
    char s[8];
    std::snprintf(s, sizeof s, "%04X", unsigned{v});
    return s;
}

// A row for the instruction or the data at address: its text after the
// address, and where the next one starts.
struct Listed {
    std::string text;
    uint16_t next;
};

// The end of the data line is given as the next address even when the loop stops early, so one
// data line takes one row however long it is. With width 17, five bytes make exactly 17 characters
// and the loop goes on; the sixth makes 20 and ends it, and that excess is what makes fit_text set
// the cut mark.
Listed data_bytes(const DebuggerModel& m, uint16_t address, uint16_t end, int width) {
    std::string text = "DB ";
    // Only as many bytes as can be seen: a text longer than width is cut
    // with the mark when the row is fitted.
    for (uint16_t a = address; a != end && static_cast<int>(text.size()) <= width; ++a) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", unsigned{read_byte(m.memory, a)});
        if (a != address) text += ',';
        text += b;
    }
    return {text, end};
}

// An address in the middle of a data line lists only the bytes from there to the line's end.
Listed listed_at(const DebuggerModel& m, uint16_t address, int width) {
    const std::optional<uint32_t> line = source_line_holding(m.source, address);
    if (line && m.source.lines[*line].data) return data_bytes(m, address, m.source.lines[*line].end, width);
    const CodeText d = code_text(m, address, width);
    return {d.text, d.next};
}

// PC is tested first, so a breakpoint at PC shows as the PC row. Rows without an address cannot
// carry a breakpoint.
RowMark mark_of(const DebuggerModel& m, bool holds_pc, std::optional<uint16_t> address) {
    if (holds_pc) return RowMark::pc;
    if (address && m.breakpoint_at(*address)) return RowMark::breakpoint;
    return RowMark::normal;
}

CodeRow address_row(const DebuggerModel& m, uint16_t address, const std::string& text, int width) {
    return {fit_text("  " + hex4(address) + "  " + text, width), mark_of(m, address == m.state.PC, address)};
}

void disassembly_rows(const DebuggerModel& m, uint16_t address, bool data_as_bytes, int count, int width,
                      std::vector<CodeRow>& rows) {
    // count is the size the whole vector must reach, not the number of rows to add.
    while (static_cast<int>(rows.size()) < count) {
        const int text_width = width - kAddressColumns;
        Listed l;
        if (data_as_bytes) {
            l = listed_at(m, address, text_width);
        } else {
            const CodeText d = code_text(m, address, text_width);
            l = {d.text, d.next};
        }
        rows.push_back(address_row(m, address, l.text, width));
        address = l.next;
    }
}

void source_rows(const DebuggerModel& m, uint32_t first, int count, int width, std::vector<CodeRow>& rows) {
    for (uint32_t i = first; i < m.source.lines.size() && static_cast<int>(rows.size()) < count; ++i) {
        const ProgramSourceLine& line = m.source.lines[i];
        // Both heads are five characters, "0100 " or five blanks, so the source text starts in the
        // same column on every row.
        const std::string head = line.address ? hex4(*line.address) + " " : std::string(5, ' ');
        // PC marks the line whose bytes hold it, while a breakpoint marks a line only when set at
        // the line's own address.
        rows.push_back(
            {fit_text(head + line.text, width), mark_of(m, source_line_holds(line, m.state.PC), line.address)});
    }
    while (static_cast<int>(rows.size()) < count) rows.push_back({std::string(width, ' '), RowMark::normal});
}

// The lines without bytes between the line before index that placed bytes
// and index itself, leading blank lines left out.
uint32_t lines_above_start(const ProgramSource& s, uint32_t index) {
    uint32_t i = index;
    while (i > 0 && !s.lines[i - 1].address) --i;
    while (i < index && s.lines[i].text.find_first_not_of(' ') == std::string::npos) ++i;
    return i;
}

void mixed_rows(const DebuggerModel& m, uint16_t address, int count, int width, std::vector<CodeRow>& rows) {
    while (static_cast<int>(rows.size()) < count) {
        const Listed l = listed_at(m, address, width - kAddressColumns);
        rows.push_back(address_row(m, address, l.text, width));
        if (const std::optional<uint32_t> line = source_line_starting(m.source, address)) {
            for (uint32_t i = lines_above_start(m.source, *line); i <= *line; ++i) {
                // The lines above may be more than the rows left, and the result must not exceed
                // count.
                if (static_cast<int>(rows.size()) >= count) break;
                rows.push_back({fit_text("  " + m.source.lines[i].text, width), RowMark::normal});
            }
        }
        address = l.next;
    }
}

}  // namespace

std::string fit_text(std::string_view text, int width) {
    // Without this test a negative width would become a huge size_t, and w - 1 below would wrap at
    // zero.
    if (width <= 0) return std::string();
    const size_t w = static_cast<size_t>(width);
    if (text.size() <= w) return std::string(text) + std::string(w - text.size(), ' ');
    // Trailing blanks cut off are no loss.
    if (text.find_first_not_of(' ', w) == std::string_view::npos) return std::string(text.substr(0, w));
    // The mark takes the place of the last visible character: "ABCDEF" at width 4 gives "ABC" and
    // the mark.
    return std::string(text.substr(0, w - 1)) + kCutMark;
}

std::vector<CodeRow> code_rows(const DebuggerModel& m, CodeViewKind view, uint16_t top, int count, int width) {
    std::vector<CodeRow> rows;
    if (view == CodeViewKind::disassembly || !m.source.loaded) {
        disassembly_rows(m, top, false, count, width, rows);
    } else if (view == CodeViewKind::source) {
        // A copy takes the new top, so the model keeps its own; the copy's other fields still
        // guide source_view_first.
        CodeView from = m.code;
        from.top_line = top;
        if (const std::optional<uint32_t> first = source_view_first(from, m.source))
            source_rows(m, *first, count, width, rows);
        else disassembly_rows(m, top, true, count, width, rows);
    } else {
        mixed_rows(m, top, count, width, rows);
    }
    return rows;
}
