// A file held in memory with a name that opens it (/proc/self/fd/N), for
// feeding readers that take a file name without touching a disk: the fuzz
// targets write every input here.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <string>

class MemoryFile {
public:
    MemoryFile() {
        fd_ = memfd_create("input", MFD_CLOEXEC);
        if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Empty when no memory file could be made.
    const std::string& path() const { return path_; }
    // Makes the file's content exactly size bytes of data; false on failure.
    bool assign(const void* data, size_t size) {
        if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
        const char* p = static_cast<const char*>(data);
        for (size_t done = 0; done < size;) {
            ssize_t n = ::pwrite(fd_, p + done, size - done, off_t(done));
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::string path_;
};
