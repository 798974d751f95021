// A file the assembler writes (the listing, the debug file): created or
// emptied by this run, written in full, or removed again.
#pragma once

#include <string>
#include <string_view>

class output_file {
public:
    output_file() = default;
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // Creates name for writing, or empties it. False when that is refused;
    // the file is then left as it was.
    bool create(const char* name);
    // Writes all of bytes and closes the file. When any part of that fails
    // (a full disk, say) the file is removed, as long as it is a regular file
    // that create made or emptied, and the result is false.
    bool write_and_close(std::string_view bytes);
    // The system's error number of the last failure.
    int error() const { return error_; }

private:
    void discard();

    int handle_ = -1;
    bool regular_ = false;
    int error_ = 0;
    std::string name_;
};

