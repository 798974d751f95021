/*
 * Finds the assembler source of a debugged program and ties its lines to memory addresses, so that
 * either can be looked up from the other. program_source_read tries candidate paths, picks the
 * line records and passes both to program_source_make, which splits the text and has place_lines
 * fill in addresses, ends and the by_address index. The lookups binary-search that index, so it
 * must stay sorted and refer only to lines that have an address.
 */
#include "dbg/machine/program_source.h"

#include <sys/stat.h>

#include <algorithm>

#include "dbg/machine/loader.h"
#include "dbg/machine/read_only_file.h"
#include "dbg/machine/source_lines.h"

namespace {

// A larger file is no source of a 64 KiB program.
constexpr off_t kMaxSourceFile = 16 << 20;

uint16_t little_endian(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// On failure out may already be resized or partly filled; only a true result makes it usable.
bool read_whole(const std::string& path, std::string& out) {
    ReadOnlyFile file(path.c_str());
    const off_t size = file.regular_size();
    if (size < 0 || size > kMaxSourceFile) return false;
    out.assign(static_cast<size_t>(size), '\0');
    return size == 0 || file.read_at(0, reinterpret_cast<uint8_t*>(out.data()), static_cast<size_t>(size));
}

// The debug file's code length and line table (line number, offset pairs).
struct DebugTable {
    uint32_t length = 0;
    std::vector<SourceLine> entries;  // offsets, not addresses
};

// Works back from the end of the file: four tail bytes, the code, then four bytes per table entry.
// With 1000 bytes, 10 entries and 100 bytes of code, the table starts at 1000 - 4 - 100 - 40 =
// 856. Entries are added only once the whole table is read.
bool read_debug_table(const std::string& path, DebugTable& t) {
    ReadOnlyFile file(path.c_str());
    const off_t size = file.regular_size();
    uint8_t tail[4];
    if (size < 4 || !file.read_at(size - 4, tail, 4)) return false;
    if (!debug_file_code_length(static_cast<uint64_t>(size), tail, t.length)) return false;
    const uint32_t n = little_endian(tail);
    std::vector<uint8_t> table(4 * size_t{n});
    if (n > 0 && !file.read_at(size - 4 - t.length - 4 * off_t{n}, table.data(), table.size())) return false;
    for (uint32_t i = 0; i < n; ++i)
        t.entries.push_back({little_endian(&table[4 * i]), little_endian(&table[4 * i + 2])});
    return true;
}

// The slash is kept, so a name can be appended directly; a path without one gives an empty prefix.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The candidates in the order they are tried. The SOURCE name is the one
// the assembler was given, so it may be relative to the folder it ran in:
// it is tried beside the debug file, then by its last part there, then as it is.
std::vector<std::string> source_candidates(const std::string& debug_path, const SymbolTable& symbols) {
    // For /w/out/p.dbg and a given name src/p.asm, the order is /w/out/src/p.asm, /w/out/p.asm,
    // src/p.asm, then the two names made from the debug file's own.
    std::vector<std::string> names;
    const std::string& given = symbols.source;
    if (!given.empty()) {
        if (given[0] == '/') {
            names.push_back(given);
        } else {
            names.push_back(folder_of(debug_path) + given);
            names.push_back(folder_of(debug_path) + given.substr(given.rfind('/') + 1));
            names.push_back(given);
        }
    }
    if (debug_path.size() >= 4) {
        // Cuts four characters, the length of ".dbg", without checking what they are.
        const std::string stem = debug_path.substr(0, debug_path.size() - 4);
        names.push_back(stem + ".asm");
        names.push_back(stem + ".ASM");
    }
    return names;
}

// False also when either file cannot be examined; equal times are not newer.
bool newer(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
    return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

// Gives each line of the table its address, then each addressed line its end.
void place_lines(ProgramSource& s, const std::vector<SourceLine>& placed, uint32_t image_end) {
    for (const SourceLine& p : placed) {
        // Line numbers count from 1, so 0 and numbers past the end of the text have no line to go
        // to.
        if (p.line == 0 || p.line > s.lines.size()) continue;
        ProgramSourceLine& line = s.lines[p.line - 1];
        // The first record for a line wins, which keeps address at the first byte it placed if
        // records come in that order.
        if (!line.address) line.address = p.address;
    }
    for (uint32_t i = 0; i < s.lines.size(); ++i)
        if (s.lines[i].address) s.by_address.push_back(i);
    // Stable, so lines sharing an address stay in file order.
    std::stable_sort(s.by_address.begin(), s.by_address.end(),
                     [&s](uint32_t a, uint32_t b) { return *s.lines[a].address < *s.lines[b].address; });
    for (size_t k = 0; k < s.by_address.size(); ++k) {
        ProgramSourceLine& line = s.lines[s.by_address[k]];
        // Lines at 100h, 103h and 103h with image_end 105h get the ends 103h, 103h and 105h: of
        // two lines at one address, the earlier spans nothing and the later holds the bytes.
        const uint32_t end = k + 1 < s.by_address.size() ? *s.lines[s.by_address[k + 1]].address : image_end;
        // The maximum keeps an image_end below the last line's address from giving a backward
        // span; an end of 10000h is stored as 0.
        line.end = static_cast<uint16_t>(std::max<uint32_t>(end, *line.address));
    }
}

}  // namespace

ProgramSource program_source_read(const std::string& debug_path, const SymbolTable& symbols, uint16_t load_address) {
    ProgramSource s;
    std::string bytes;
    for (const std::string& name : source_candidates(debug_path, symbols)) {
        // The first readable candidate is taken, whatever its contents.
        if (!read_whole(name, bytes)) continue;
        s.path = name;
        break;
    }
    if (s.path.empty()) return s;
    DebugTable table;
    // The result is not needed: a failed read leaves no entries, and the source is still shown.
    read_debug_table(debug_path, table);
    const uint16_t start = symbols.loaded ? symbols.org : load_address;
    std::vector<SourceLine> placed = symbols.lines;
    if (placed.empty()) {
        // Without LINE records: the debug file's instructions, by offset from the load address.
        for (const SourceLine& e : table.entries)
            placed.push_back({e.line, static_cast<uint16_t>(load_address + e.address)});
    }
    // Added in 32 bits so that an image passing FFFFh keeps an end above its start: FFF0h + 20h is
    // 10010h, not 0010h.
    ProgramSource made = program_source_make(bytes, placed, uint32_t{start} + table.length);
    made.path = s.path;
    made.newer_than_program = newer(made.path, debug_path);
    return made;
}

ProgramSource program_source_make(std::string_view bytes, const std::vector<SourceLine>& placed, uint32_t image_end) {
    ProgramSource s;
    for (std::string& text : source_screen_lines(bytes)) {
        ProgramSourceLine line;
        // Asked before the text is moved away on the next line.
        line.data = is_data_line(text);
        line.text = std::move(text);
        s.lines.push_back(std::move(line));
    }
    place_lines(s, placed, image_end);
    s.loaded = true;
    return s;
}

bool source_line_holds(const ProgramSourceLine& line, uint16_t address) {
    if (!line.address) return false;
    // The span may run past FFFF: compare offsets from its start.
    const uint32_t length = (uint32_t{line.end} - *line.address) & 0xFFFF;
    // A line from FFFEh with end 0002h has length 4; address 0001h is at offset 3, so it is held.
    // A line whose end equals its address holds nothing.
    const uint32_t offset = (uint32_t{address} - *line.address) & 0xFFFF;
    return offset < length;
}

std::optional<uint32_t> source_line_holding(const ProgramSource& source, uint16_t address) {
    // The last line starting at or below address, by address.
    const auto after = std::upper_bound(source.by_address.begin(), source.by_address.end(), address,
                                        [&source](uint16_t a, uint32_t i) { return a < *source.lines[i].address; });
    // Either no line has an address, or all of them start above this one.
    if (after == source.by_address.begin()) return std::nullopt;
    const uint32_t index = *std::prev(after);
    // Lines followed by another run up to it, so this test turns away addresses past the last
    // line's end.
    if (!source_line_holds(source.lines[index], address)) return std::nullopt;
    return index;
}

// Of several lines at one address, this gives the last in file order, since the search lands on
// it.
std::optional<uint32_t> source_line_starting(const ProgramSource& source, uint16_t address) {
    const std::optional<uint32_t> index = source_line_holding(source, address);
    if (index && *source.lines[*index].address == address) return index;
    return std::nullopt;
}

// Searches in file order, not by address, and may return index itself; an index past the end finds
// nothing.
std::optional<uint32_t> next_addressed_line(const ProgramSource& source, uint32_t index) {
    for (uint32_t i = index; i < source.lines.size(); ++i)
        if (source.lines[i].address) return i;
    return std::nullopt;
}
