#include "asm/prn_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "asm/file_output_messages.h"
#include "asm/messages.h"
#include "base/cp866.h"

namespace {

constexpr unsigned kBytesPerRow = 4;

// A source line as UTF-8: kept when it is UTF-8 (and the strings did not
// show the source to be CP866), read as CP866 otherwise.
std::string line_text(std::string_view line, source_encoding encoding) {
    if (encoding != source_encoding::cp866 && is_valid_utf8(line)) return std::string(line);
    return cp866::to_utf8(line);
}

// Splits the source into lines the way the reader counts them: a line ends
// at LF, at CR LF and at a lone CR.
std::vector<std::string_view> lines_of(std::string_view s) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        lines.push_back(s.substr(start, i - start));
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

bool in_gap(const program_map& map, unsigned offset, size_t& gap) {
    while (gap < map.gaps.size() && unsigned(map.gaps[gap].first) + map.gaps[gap].second <= offset) ++gap;
    return gap < map.gaps.size() && map.gaps[gap].first <= offset;
}

std::string lower(const std::string& s) {
    std::string l = s;
    for (char& c : l)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return l;
}

}  // namespace

std::string prn_file_bytes(const prn_input& in) {
    const program_map& map = *in.map;
    std::string s =
        " Ассемблер К580ВМ80, кросс-ассемблер, v 1.00b  1995.\n"
        " Листинг с исходным текстом.\n\n"
        " Адрес  Коды          Строка  Текст\n\n";
    std::vector<std::string_view> lines = lines_of(in.source);
    unsigned offset = 0;  // next image byte to show
    size_t gap = 0;
    char head[64];
    for (size_t n = 0; n < lines.size(); ++n) {
        int number = int(n) + 1;
        std::vector<unsigned> shown;  // offsets of this line's bytes, gaps left out
        unsigned address = offset;
        while (offset < in.L && offset < map.byte_line.size() && map.byte_line[offset] <= number) {
            if (!in_gap(map, offset, gap)) shown.push_back(offset);
            ++offset;
        }
        if (!shown.empty()) address = shown[0];
        for (size_t r = 0; r == 0 || r < shown.size(); r += kBytesPerRow) {
            std::string bytes;
            for (size_t k = r; k < shown.size() && k < r + kBytesPerRow; ++k) {
                std::snprintf(head, sizeof head, k > r ? " %02X" : "%02X", unsigned(in.code_image[shown[k]]));
                bytes += head;
            }
            unsigned at = r < shown.size() ? shown[r] : address;
            if (r == 0) {
                std::snprintf(head, sizeof head, " %04X   %-12s  %5d  ", unsigned(uint16_t(in.origin + at)),
                              bytes.c_str(), number);
                s += head;
                s += line_text(lines[n], in.encoding);
            } else {
                std::snprintf(head, sizeof head, " %04X   %s", unsigned(uint16_t(in.origin + at)), bytes.c_str());
                s += head;
            }
            s += '\n';
        }
    }
    std::vector<const symbol*> sorted;
    for (const symbol& sym : *in.symbols) sorted.push_back(&sym);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const symbol* a, const symbol* b) { return lower(a->name) < lower(b->name); });
    s += "\n Метки и константы:\n\n";
    for (const symbol* sym : sorted) {
        std::snprintf(head, sizeof head, "  %04X  ", unsigned(sym->value));
        s += ' ' + sym->name;
        s += std::string(sym->name.size() < 24 ? 24 - sym->name.size() : 1, ' ');
        s += head;
        s += sym->constant ? "константа\n" : "метка\n";
    }
    return s;
}

bool read_source_again(const char* source_name, std::string& text) {
    text.clear();
    const int fd = ::open(source_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        text.append(chunk, size_t(n));
    }
    ::close(fd);
    return ok;
}

output_messages prn_file_messages(const std::string& name, FILE* out) {
    return file_output_messages(name, out, msg::prn_file_created);
}
