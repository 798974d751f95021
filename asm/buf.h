// The source file, read whole, delivered character by character with line
// and column counting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "asm/line_number.h"
#include "asm/messages.h"
#include "asm/source_text.h"

class buf {
public:
    // Opens name read-only and reads it whole; its encoding is found from
    // its bytes (read_as overrides it). capacity is the reader's old buffer
    // size, kept for the messages of a failed allocation. Messages (can't
    // open, no memory) go to out.
    buf(const char* name, int capacity, message_sink out);
    buf(const char* name, int capacity, FILE* out) : buf(name, capacity, message_sink{out}) {}
    virtual ~buf() = default;
    buf(const buf&) = delete;
    buf& operator=(const buf&) = delete;

    // The next character, or 0xFF when there is none (at_end is then set).
    virtual int getc();
    // Steps back one character, the line count with it; nothing after the end.
    void unget();
    virtual bool at_end() const { return ended_; }

    line_number line() const { return line_; }
    // Characters of the current line up to and including the last one read
    // (a tab counts one, a UTF-8 character once).
    long long column() const { return column_; }
    // Makes n the number of the current line; the count goes on from there.
    void set_line(line_number n) { line_ = n; }
    bool opened() const { return opened_; }
    // The file could not be opened or read: the source is not whole.
    bool read_failed() const { return !opened_ || read_error_; }
    const message_sink& out() const { return out_; }

    SourceEncoding encoding() const { return encoding_; }
    // Reads the source as encoding from now on (a user's choice).
    void read_as(SourceEncoding encoding) { encoding_ = encoding; }
    // The source's bytes, as read.
    const std::string& bytes() const { return data_; }

protected:
    message_sink out_;

private:
    int deliver();
    bool ends_line(size_t at) const;
    long long column_at(size_t at) const;

    std::string data_;
    size_t start_ = 0;  // after a byte order mark
    size_t position_ = 0;
    line_number line_ = 1;
    long long column_ = 0;
    long long previous_column_ = 0;  // before the last character delivered
    bool can_restore_column_ = false;
    bool ended_ = false;
    bool opened_ = false;
    bool read_error_ = false;
    SourceEncoding encoding_ = SourceEncoding::utf8;
};
