// The source file read through a small buffer, with line counting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "asm/line_number.h"

class buf {
public:
    // Opens name read-only and reads the first capacity characters. Messages
    // (can't open, no memory) go to out.
    buf(const char* name, int capacity, FILE* out);
    virtual ~buf();
    buf(const buf&) = delete;
    buf& operator=(const buf&) = delete;

    // The next character, or 0xFF when there is none (at_end is then set).
    virtual int getc();
    // Steps back one character, the line count with it; nothing after the end.
    void unget();
    virtual bool at_end() const { return ended_; }

    line_number line() const { return line_; }
    // Makes n the number of the current line; the count goes on from there.
    void set_line(line_number n) { line_ = n; }
    bool opened() const { return handle_ >= 0 && data_ != nullptr; }
    // The file could not be opened or read: the source is not whole.
    bool read_failed() const { return !opened() || read_error_; }
    FILE* out() const { return out_; }

protected:
    FILE* out_;

private:
    int fill(int at, int want);
    int deliver();
    bool ends_line(int at) const;

    int handle_ = -1;
    int capacity_;
    std::unique_ptr<uint8_t[]> data_;
    int count_ = 0;
    line_number line_ = 1;
    bool ended_ = false;
    int position_ = 0;
    bool read_error_ = false;
};
