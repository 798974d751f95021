#include "asm/output_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

output_file::~output_file() {
    if (handle_ >= 0) ::close(handle_);
}

bool output_file::create(const char* name) {
    // Non-blocking open: a FIFO of that name with no reader is refused
    // instead of hanging the run.
    int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat st {};
    regular_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    handle_ = fd;
    name_ = name;
    return true;
}

bool output_file::write_and_close(std::string_view bytes) {
    if (handle_ < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(handle_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;
            discard();
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    int fd = handle_;
    handle_ = -1;
    if (::close(fd) != 0) {
        error_ = errno;
        if (regular_) ::unlink(name_.c_str());
        return false;
    }
    return true;
}

void output_file::discard() {
    ::close(handle_);
    handle_ = -1;
    // Only a regular file is ours to remove: a device keeps its name.
    if (regular_) ::unlink(name_.c_str());
}

