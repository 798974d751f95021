// LIST: a record list that keeps one block in memory and pages the others
// to a scratch file shared by all lists of one run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// The scratch file: the 11-byte header " class one ", then block images in
// the order they were first written. Unbuffered: one call per block image.
// Private to its run: made in the temporary directory and without a name,
// so no other run can see it and nothing is left behind.
class scratch_file {
public:
    scratch_file() = default;
    ~scratch_file();
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;

    // Creates the file in the directory TMPDIR names (the system's default
    // when unset) and writes the header; 1 or 0.
    int create();
    bool is_open() const { return handle_ >= 0; }
    // Appends size bytes; their position, or -1.
    long append(const uint8_t* data, size_t size);
    int write_at(long position, const uint8_t* data, size_t size);
    int read_at(long position, uint8_t* data, size_t size);

private:
    int handle_ = -1;
    long end_ = 0;
};

constexpr size_t block_header_size = 18;
constexpr size_t record_header_size = 14;

class LIST {
public:
    using size_fn = size_t (*)(const void* payload);
    using predicate = int (*)(const void* user, const uint8_t* payload);

    LIST(scratch_file& file, uint32_t block_size, FILE* out);
    virtual ~LIST() = default;
    LIST(const LIST&) = delete;
    LIST& operator=(const LIST&) = delete;

    // Stores a copy of the payload in the newest block. 1, or 0 when the
    // record cannot be stored (too big, the list is full, the file failed).
    int Add(const void* payload, size_fn size);
    // Starts the next block in the buffer; 0 when the list has no room left.
    int NewBlock();
    int WriteBlock();
    int ReloadTail();
    // Walks every written block from the first; the predicate's first
    // non-zero result, or 0.
    int Search(const void* user, predicate pred);
    // The payload found by the last successful Search.
    const uint8_t* Current() const;

    // The buffers were allocated and the first block started.
    bool ok() const { return block_ && table_ && blocks_ == 1; }
    bool full() const { return full_; }
    bool io_failed() const { return io_failed_; }
    uint16_t blocks() const { return blocks_; }
    uint16_t written() const { return written_; }
    const uint8_t* block_image() const { return block_.get(); }
    size_t image_size() const { return block_header_size + block_size_; }

private:
    scratch_file& file_;
    FILE* out_;
    std::unique_ptr<uint8_t[]> block_;
    std::unique_ptr<long[]> table_;
    uint16_t max_blocks_;
    uint32_t block_size_;
    uint16_t blocks_ = 0;
    uint16_t written_ = 0;
    uint16_t tag_ = 0;
    bool full_ = false;
    bool io_failed_ = false;
};
