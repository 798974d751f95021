#include "dbg/loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "dbg/code_window.h"
#include "dbg/debugger.h"
#include "dbg/memory_window.h"
#include "emu/machine_state.h"
#include "tui/file_picker.h"

namespace {

// An open file descriptor, closed when it goes. Opened without blocking, so a
// FIFO without a writer is refused by the regular-file test instead of hanging.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size of a regular file; -1 when not open or not a regular file.
    off_t regular_size() const {
        struct stat st;
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return st.st_size;
    }
    // Reads exactly n bytes at offset; false on a short read or an error.
    bool read_at(off_t offset, uint8_t* out, size_t n) const {
        while (n > 0) {
            ssize_t got = ::pread(fd_, out, n, offset);
            if (got <= 0) return false;
            out += got;
            n -= static_cast<size_t>(got);
            offset += got;
        }
        return true;
    }

private:
    int fd_;
};

uint16_t little_endian(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

char to_lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void refresh(MemoryWindow* w) {
    if (w) memory_window_refresh(*w, 1);
}

}  // namespace

bool is_debug_file_name(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = to_lower_ascii(c);
    return ext == ".dbg";
}

bool can_open_debug_file(const std::string& path) { return ReadOnlyFile(path).regular_size() >= 0; }

LoadResult load_program(const std::string& path, MemoryWindow* window) {
    // The loader only reads, so a read-only debug file loads too.
    ReadOnlyFile file(path);
    const off_t size = file.regular_size();
    if (size < 0) return LoadResult::cannot_open;
    if (size < 4) return LoadResult::malformed;

    uint8_t tail[4];
    if (!file.read_at(size - 4, tail, 4)) return LoadResult::malformed;
    const uint32_t entries = little_endian(tail);
    const uint32_t length = little_endian(tail + 2);
    // A larger N would size the table's space in 16 bits and read it in 32.
    if (entries > kMaxLineEntries) return LoadResult::malformed;
    const off_t needed = 4 + static_cast<off_t>(length) + 4 * static_cast<off_t>(entries);
    if (size < needed) return LoadResult::malformed;

    // The line table is not used; the image follows it directly.
    std::vector<uint8_t> image(length);
    if (length > 0 && !file.read_at(size - 4 - length, image.data(), length)) return LoadResult::malformed;

    refresh(window);
    if (window) {
        uint16_t address = machine.PC;
        for (uint8_t byte : image) write_byte(window->memory, address++, byte);
    }
    refresh(window);
    return LoadResult::loaded;
}

LoadResult debugger_load(Debugger& d, const std::string& path) {
    const LoadResult result = load_program(path, d.memory);
    machine.breakpoint_count = 0;
    debugger_draw_code(d, machine.PC);
    if (d.code) d.code->start_point = machine.PC;
    d.top_line = machine.PC;
    return result;
}

void load_command(Debugger& d) {
    FilePicker* picker = picker_create(PickerProgram::debugger);
    if (!picker) return;
    {
        DiskErrorGuard guard;
        const char* chosen = picker_run(picker);
        d.file_name = chosen ? chosen : "";
    }
    picker_destroy(picker, 1);
    if (is_debug_file_name(d.file_name)) debugger_load(d, d.file_name);
}
