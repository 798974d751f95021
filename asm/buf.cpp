#include "asm/buf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "asm/messages.h"

buf::buf(const char* name, int capacity, FILE* out) : out_(out), capacity_(capacity < 4 ? 4 : capacity) {
    data_.reset(new (std::nothrow) uint8_t[size_t(capacity_) + 1]);
    if (!data_) {
        say<msg::no_read_buffer>(out_, capacity);
        ended_ = true;
        return;
    }
    handle_ = ::open(name, O_RDONLY | O_CLOEXEC);
    if (handle_ < 0) {
        say<msg::cannot_open_source>(out_, file_name{name});
        ended_ = true;
        return;
    }
    count_ = fill(0, capacity_);
}

buf::~buf() {
    if (handle_ >= 0) ::close(handle_);
}

// Reads up to want characters into data[at...]; the number read. A read
// error ends the source and is remembered.
int buf::fill(int at, int want) {
    int got = 0;
    while (got < want) {
        ssize_t n = ::read(handle_, data_.get() + at + got, size_t(want - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (!read_error_) say<msg::source_read_failed>(out_);
            read_error_ = true;
            break;
        }
        if (n == 0) break;
        got += int(n);
    }
    return got;
}

// A line ends at LF, at CR LF (counted at the CR) and at a lone CR.
bool buf::ends_line(int at) const {
    uint8_t c = data_[at];
    if (c == '\r') return true;
    return c == '\n' && !(at > 0 && data_[at - 1] == '\r');
}

int buf::deliver() {
    if (ends_line(position_)) ++line_;
    return data_[position_++];
}

int buf::getc() {
    if (ended_) return 0xFF;
    if (position_ < count_) return deliver();
    if (count_ == capacity_) {
        // The last read filled the buffer: refill, keeping the last quarter
        // so that unget can step back over what was just read.
        int q = capacity_ * 3 / 4;
        int keep = capacity_ - q;
        std::memmove(data_.get(), data_.get() + q, size_t(keep));
        int got = fill(keep, q);
        count_ = keep + got;
        position_ = keep;
        if (got > 0) return deliver();
    }
    ended_ = true;
    return 0xFF;
}

void buf::unget() {
    if (ended_ || position_ == 0) return;
    --position_;
    if (ends_line(position_)) --line_;
}
