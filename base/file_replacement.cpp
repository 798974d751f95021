/*
 * Replaces a file by writing a temporary one in the same directory and renaming it over the name.
 * The calls go create, write_all, commit; the open handle, the temporary name and the written flag
 * record how far an object has come. A failed write or rename drops the temporary file through
 * discard, which the destructor also calls, so leaving early at any point cleans up.
 */
#include "base/file_replacement.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The directory part of name with its slash ("" for a name in the current
// directory).
std::string directory_of(const std::string& name) {
    size_t slash = name.rfind('/');
    // The slash is kept so that a name can be appended directly: "a/b" gives "a/", and "/b" gives
    // "/".
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A short hidden name: fits in any directory whatever the length of the
// name it replaces.
std::string random_name(const std::string& dir) {
    unsigned char r[6] = {};
    // Without system randomness the process ID and a counter vary the name instead. A clash does
    // no harm, since create opens with O_EXCL and tries again.
    if (getentropy(r, sizeof r) != 0) {
        static unsigned counter = 0;
        unsigned v = unsigned(getpid()) * 2654435761u + ++counter;
        for (unsigned char& b : r) b = static_cast<unsigned char>(v >>= 3);
    }
    char text[32];
    std::snprintf(text, sizeof text, ".new-%02x%02x%02x%02x%02x%02x", r[0], r[1], r[2], r[3], r[4], r[5]);
    return dir + text;
}

}  // namespace

file_replacement::~file_replacement() { discard(); }

int file_replacement::check(const std::string& name) {
    struct stat st {};
    // lstat looks at a link itself, so even a dangling one counts as existing.
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISLNK(st.st_mode)) return 0;
    // A device, FIFO or socket of that name is not ours to swap for a file.
    if (!S_ISREG(st.st_mode)) return EPERM;
    // An existing file that may not be written is not replaced either.
    if (::access(name.c_str(), W_OK) != 0) return errno;
    return 0;
}

bool file_replacement::create(const std::string& name) {
    discard();
    name_ = name;
    std::string dir = directory_of(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = random_name(dir);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            handle_ = fd;
            temp_ = temp;
            written_ = false;
            return true;
        }
        // Only a name already taken is worth another try; an error such as a missing directory
        // would come back each time.
        if (errno != EEXIST) break;
    }
    error_ = errno;
    return false;
}

bool file_replacement::write_all(std::string_view bytes) {
    if (handle_ < 0) {
        error_ = EBADF;
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(handle_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The error is stored before discard, whose close and unlink may change errno.
            error_ = n < 0 ? errno : ENOSPC;
            discard();
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    // EINVAL means the file does not support syncing, which is not counted as a failed write.
    if (::fsync(handle_) != 0 && errno != EINVAL) {
        error_ = errno;
        discard();
        return false;
    }
    int fd = handle_;
    // Cleared before close, so that after a failed close discard does not close the same
    // descriptor number twice.
    handle_ = -1;
    if (::close(fd) != 0) {
        error_ = errno;
        discard();
        return false;
    }
    written_ = true;
    return true;
}

bool file_replacement::commit() {
    if (!written_) {
        error_ = EBADF;
        return false;
    }
    if (::rename(temp_.c_str(), name_.c_str()) != 0) {
        error_ = errno;
        discard();
        return false;
    }
    // An empty name tells discard and the destructor that there is nothing left to unlink.
    temp_.clear();
    written_ = false;
    return true;
}

void file_replacement::discard() {
    if (handle_ >= 0) ::close(handle_);
    handle_ = -1;
    written_ = false;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool replace_file(const std::string& name, std::string_view bytes, int& error) {
    error = file_replacement::check(name);
    if (error != 0) return false;
    file_replacement f;
    if (f.create(name) && f.write_all(bytes) && f.commit()) return true;
    error = f.error();
    return false;
}
