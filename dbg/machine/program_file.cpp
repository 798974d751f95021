/*
 * Turns a file on disk into address-tagged chunks plus an entry address, then copies such chunks
 * into emulated memory. The caller first gets a kind from the name; read_program_file then reads
 * all the bytes under a size limit for that kind and either places them as one block or hands them
 * to the HEX parser. Emulated memory is untouched until place_program runs, so a failed read
 * leaves the loaded machine as it was.
 */
#include "dbg/machine/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/ascii_case.h"
#include "base/printable_name.h"
#include "dbg/machine/loader.h"
#include "dbg/machine/read_only_file.h"

namespace {

// The result keeps its dot. A dot inside a folder name does not count: "v1.2/prog" gives an empty
// string.
std::string lower_extension(const std::string& name) {
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return ascii_lowered(name.substr(dot));
}

// Why path cannot be read as a regular file, for the message.
std::string open_failure(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "нет такого файла";
        if (errno == EACCES) return "нет доступа";
        return std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) return "это каталог, а не файл";
    if (!S_ISREG(st.st_mode)) return "это не обычный файл";
    // A regular file that stat can see but that did not open is put down to access rights.
    return "нет доступа";
}

}  // namespace

bool read_whole_file(const std::string& path, uint64_t max_size, std::vector<uint8_t>& bytes, std::string& error) {
    ReadOnlyFile file(path.c_str());
    const off_t size = file.regular_size();
    if (size < 0) {
        error = open_failure(path);
        return false;
    }
    if (static_cast<uint64_t>(size) > max_size) {
        error = "файл больше, чем помещается в память";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    // An empty file succeeds with no bytes, without a read.
    if (size > 0 && !file.read_at(0, bytes.data(), bytes.size())) {
        error = "ошибка чтения";
        return false;
    }
    return true;
}

namespace {

// bytes from address onward, split where they pass FFFFh.
void add_wrapping(ProgramImage& image, uint16_t address, const uint8_t* bytes, size_t n) {
    // With address FFF0h and n = 20h, the first 10h bytes go to FFF0h and the other 10h to 0000h.
    // No bytes means no chunk.
    const size_t first = n < 0x10000u - address ? n : 0x10000u - address;
    if (first > 0) image.chunks.push_back({address, std::vector<uint8_t>(bytes, bytes + first)});
    if (n > first) image.chunks.push_back({0, std::vector<uint8_t>(bytes + first, bytes + n)});
}

// The code image of a debug file: L bytes before the last four.
bool debug_image(const std::vector<uint8_t>& file, std::vector<uint8_t>& code) {
    uint32_t length = 0;
    // The size test must come first, or size() - 4 would wrap and point outside the buffer.
    if (file.size() < 4 || !debug_file_code_length(file.size(), file.data() + file.size() - 4, length)) return false;
    // In a 100-byte file with length 16, the code is bytes 80 to 95.
    code.assign(file.end() - 4 - length, file.end() - 4);
    return true;
}

}  // namespace

ProgramKind program_kind(const std::string& name) {
    const std::string ext = lower_extension(name);
    if (ext == ".dbg") return ProgramKind::debug;
    if (ext == ".com") return ProgramKind::com;
    if (ext == ".hex") return ProgramKind::hex;
    return ProgramKind::raw;
}

bool is_hex_file_name(const std::string& name) { return program_kind(name) == ProgramKind::hex; }

bool read_program_file(const std::string& path, ProgramKind kind, uint16_t load_address, ProgramImage& image,
                       std::string& error) {
    // Cleared first, so that a failed read leaves no chunks of an earlier program.
    image = ProgramImage{};
    const std::string shown = printable_name(path);
    std::vector<uint8_t> bytes;
    // A debug file's header may have any length, so it gets the text limit.
    const uint64_t max_size = kind == ProgramKind::com   ? kComMaxSize
                              : kind == ProgramKind::raw ? 0x10000
                                                         : kTextMaxSize;
    std::string why;
    if (!read_whole_file(path, max_size, bytes, why)) {
        error = shown + ": " + why;
        return false;
    }
    switch (kind) {
    case ProgramKind::debug: {
        std::vector<uint8_t> code;
        if (!debug_image(bytes, code)) {
            error = shown + ": испорченный отладочный файл (короче своих длин N и L)";
            return false;
        }
        add_wrapping(image, load_address, code.data(), code.size());
        image.entry = load_address;
        return true;
    }
    case ProgramKind::com:
        // load_address is ignored here. The size limit of FF00h bytes ends exactly at FFFFh, so
        // this block is never split.
        add_wrapping(image, kComOrigin, bytes.data(), bytes.size());
        image.entry = kComOrigin;
        return true;
    case ProgramKind::hex: {
        HexImage hex;
        HexError e;
        if (!parse_intel_hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), hex, e)) {
            error = shown + (e.line > 0 ? ": строка " + std::to_string(e.line) : std::string()) + ": " + e.message;
            return false;
        }
        // The entry must be worked out before the chunks are moved out of hex.
        image.entry = hex_entry_point(hex);
        image.chunks = std::move(hex.chunks);
        return true;
    }
    case ProgramKind::raw:
        add_wrapping(image, load_address, bytes.data(), bytes.size());
        image.entry = load_address;
        return true;
    }
    return false;
}

void place_program(const ProgramImage& image, EmulatedMemory& memory) {
    for (const HexChunk& c : image.chunks) {
        // Chunks go in order, so where two overlap the later one wins.
        uint16_t address = c.address;
        for (uint8_t b : c.bytes) write_byte(memory, address++, b);
    }
}
