/*
 * Reads the whole source into memory at construction, then moves a position over it, keeping line
 * and column in step. A failed open leaves the reader already ended, while a failed read keeps the
 * bytes that came before it; both make read_failed true. The end is noted only by the getc that
 * finds no character left, and from then on unget does nothing.
 */
#include "asm/buf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>

buf::buf(const char* name, int capacity, message_sink out) : out_(std::move(out)) {
    int handle = ::open(name, O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        say<msg::cannot_open_source>(out_.out, file_name{name});
        ended_ = true;
        return;
    }
    opened_ = true;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(handle, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            say<msg::source_read_failed>(out_.out);
            read_error_ = true;
            break;
        }
        if (n == 0) break;
        try {
            data_.append(chunk, size_t(n));
        } catch (const std::bad_alloc&) {
            say<msg::no_read_buffer>(out_.out, capacity);
            read_error_ = true;
            break;
        }
    }
    ::close(handle);
    encoding_ = detect_source_encoding(data_);
    // start_ is also the floor for unget and column_at, so the mark is never delivered or counted.
    if (has_byte_order_mark(data_)) start_ = position_ = 3;
}

// A line ends at LF, at CR LF (counted at the CR) and at a lone CR.
bool buf::ends_line(size_t at) const {
    char c = data_[at];
    if (c == '\r') return true;
    return c == '\n' && !(at > 0 && data_[at - 1] == '\r');
}

int buf::deliver() {
    unsigned char c = uint8_t(data_[position_]);
    previous_column_ = column_;
    can_restore_column_ = true;
    if (c == '\r' || c == '\n') column_ = 0;
    else if (encoding_ != SourceEncoding::utf8 || (c & 0xC0) != 0x80) ++column_;
    if (ends_line(position_)) ++line_;
    ++position_;
    return c;
}

int buf::getc() {
    if (ended_) return 0xFF;
    if (position_ < data_.size()) return deliver();
    ended_ = true;
    // A source byte FFh gives the same value; only at_end tells them apart.
    return 0xFF;
}

// The column after the character at at: counted back to its line's start.
long long buf::column_at(size_t at) const {
    long long n = 0;
    for (size_t i = at + 1; i-- > start_;) {
        unsigned char c = uint8_t(data_[i]);
        if (c == '\r' || c == '\n') break;
        if (encoding_ != SourceEncoding::utf8 || (c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void buf::unget() {
    if (ended_ || position_ == start_) return;
    --position_;
    // Tested after the step back, on the very character deliver counted.
    if (ends_line(position_)) --line_;
    // Only one earlier column is saved, so a second unget in a row counts it again from the bytes.
    if (can_restore_column_) column_ = previous_column_;
    else column_ = position_ > start_ ? column_at(position_ - 1) : 0;
    can_restore_column_ = false;
}
