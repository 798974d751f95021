/*
 * Builds the whole listing as one string, walking the source lines and the program's runs side by
 * side. The run index only moves forward, so a run is shown at most once, on the first line whose
 * number reaches the run's own. The symbols serve twice: first for the addresses of lines that
 * define a label, then for the sorted table at the end. Both pointers in the input must be set.
 */
#include "asm/prn_file_writer.h"

#include <algorithm>
#include <unordered_map>

#include "asm/file_output_messages.h"
#include "asm/messages.h"
#include "base/ascii_case.h"

namespace {

// Four bytes print as 11 characters, which fit the 12-wide column of the row format; a larger
// count needs a wider column there.
constexpr unsigned kBytesPerRow = 4;

// Splits the source into lines the way the reader counts them: a line ends
// at LF, at CR LF and at a lone CR.
std::vector<std::string_view> lines_of(std::string_view s) {
    // The views returned point into the source, so its bytes must outlive them.
    if (has_byte_order_mark(s)) s.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        lines.push_back(s.substr(start, i - start));
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Only text after the last line end makes a further line: "a" LF "b" gives two lines, "a" LF
    // gives one.
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

}  // namespace

std::string prn_file_bytes(const prn_input& in) {
    const program_image& program = *in.program;
    const std::vector<placed_run>& runs = program.runs();
    std::string s =
        " Ассемблер К580ВМ80, кросс-ассемблер, v 1.00b  1995.\n"
        " Листинг с исходным текстом.\n\n"
        " Адрес  Коды          Строка  Текст\n\n";
    std::vector<std::string_view> lines = lines_of(in.source);
    // A line that defines a label and places nothing shows the label's
    // address: an ORG below it must not move the row.
    std::unordered_map<line_number, uint16_t> label_rows;
    // try_emplace keeps the first label in symbol order when several stand on one line.
    for (const symbol& sym : *in.symbols)
        if (!sym.constant) label_rows.try_emplace(sym.at.line, sym.value);
    size_t r = 0;  // next run to show
    char head[64];
    std::vector<uint16_t> shown;
    for (size_t n = 0; n < lines.size(); ++n) {
        const line_number number = line_number(n) + 1;
        shown.clear();
        // Without bytes of its own a line shows where the next byte goes.
        uint16_t address = r < runs.size() ? runs[r].address : program.here();
        bool first = true;
        for (; r < runs.size() && runs[r].line <= number; ++r) {
            if (first) address = runs[r].address;
            first = false;
            if (runs[r].reserved) continue;
            // The cast wraps a run that passes the top of memory: after FFFFh comes 0000h.
            for (uint32_t k = 0; k < runs[r].count; ++k) shown.push_back(uint16_t(runs[r].address + k));
        }
        // The first byte shown takes precedence over a reserved run before it; a line with
        // reserved bytes only keeps the address of its first run.
        if (!shown.empty()) address = shown[0];
        else if (first)
            if (const auto label = label_rows.find(number); label != label_rows.end()) address = label->second;
        // The test for row 0 gives a line without bytes its one row. Six bytes make two rows,
        // starting at index 0 and 4.
        for (size_t row = 0; row == 0 || row < shown.size(); row += kBytesPerRow) {
            std::string bytes;
            for (size_t k = row; k < shown.size() && k < row + kBytesPerRow; ++k) {
                std::snprintf(head, sizeof head, k > row ? " %02X" : "%02X", unsigned(program.byte_at(shown[k])));
                bytes += head;
            }
            unsigned at = row < shown.size() ? shown[row] : address;
            if (row == 0) {
                std::snprintf(head, sizeof head, " %04X   %-12s  %5lld  ", at, bytes.c_str(), number);
                s += head;
                s += source_line_utf8(lines[n], in.encoding);
            } else {
                std::snprintf(head, sizeof head, " %04X   %s", at, bytes.c_str());
                s += head;
            }
            s += '\n';
        }
    }
    std::vector<const symbol*> sorted;
    for (const symbol& sym : *in.symbols) sorted.push_back(&sym);
    // Names that differ only in case compare equal, and the stable sort keeps them in symbol
    // order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const symbol* a, const symbol* b) { return ascii_lowered(a->name) < ascii_lowered(b->name); });
    s += "\n Метки и константы:\n\n";
    for (const symbol* sym : sorted) {
        std::snprintf(head, sizeof head, "  %04X  ", unsigned(sym->value));
        s += ' ' + sym->name;
        // Pads the name to 24 bytes; a longer one still gets one space before its value.
        s += std::string(sym->name.size() < 24 ? 24 - sym->name.size() : 1, ' ');
        s += head;
        s += sym->constant ? "константа\n" : "метка\n";
    }
    return s;
}

output_messages prn_file_messages(const std::string& name, FILE* out) {
    return file_output_messages(name, out, msg::prn_file_created);
}
