// A file the debugger only reads (debug file, saved state, help file): opened
// read-only, so a write-protected file still reads, and without blocking, so
// a FIFO in its place is refused by the regular-file test instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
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
            if (got < 0 && errno == EINTR) continue;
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
