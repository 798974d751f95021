/*
 * Stores variable-sized records in fixed-size blocks, of which one sits in memory and the others
 * in an unnamed scratch file. Add appends to the newest block and writes it out when the next
 * record does not fit; Search first saves the buffer, then reads the blocks over it one by one. So
 * the buffer may hold an older block after a Search, and Add then brings the newest back. The
 * bookkeeping lives in the block image itself and travels to the file with the records.
 */
#include "asm/label_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "asm/messages.h"

namespace {

// Block image header, then the record header; 16/32-bit little-endian.
constexpr size_t at_number = 0, at_state = 2, at_tail = 4, at_free = 6, at_last = 10, at_found = 14;
constexpr size_t rec_prev = 0, rec_next = 4, rec_tag = 8, rec_deleted = 10, rec_size = 12;
// The state decides how WriteBlock saves a block: never_written appends it and notes its position,
// the others overwrite it in place.
constexpr uint16_t never_written = 0, written_clean = 1, changed = 2;
// A link is the offset of a record in the block image; 0 (a header byte) is none.
constexpr uint32_t no_link = 0;

// Kept inline in every build: the record walk of Search runs them millions of times.
[[gnu::always_inline]] inline uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
[[gnu::always_inline]] inline uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

scratch_file::~scratch_file() {
    if (handle_ >= 0) ::close(handle_);
}

namespace {

std::string temporary_directory() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : P_tmpdir;
}

// A new file of nobody else's: anonymous where the file system allows it,
// otherwise made exclusively and unlinked at once.
int open_private_file(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string pattern = dir + "/scratch.XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    // mkostemp has put the real name into pattern; after the unlink the file lives until its
    // descriptor is closed.
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

}  // namespace

int scratch_file::create() {
    if (handle_ >= 0) ::close(handle_);
    handle_ = open_private_file(temporary_directory());
    if (handle_ < 0) return 0;
    static const uint8_t header[] = " class one ";
    end_ = 0;
    // The header takes 11 bytes, so the first block image lands at position 11.
    if (append(header, 11) < 0) {
        ::close(handle_);
        handle_ = -1;
        return 0;
    }
    return 1;
}

long scratch_file::append(const uint8_t* data, size_t size) {
    long at = end_;
    if (!write_at(at, data, size)) return -1;
    // end_ moves only after a complete write, so the bytes of a failed append are overwritten by
    // the next one.
    end_ = at + long(size);
    return at;
}

int scratch_file::write_at(long position, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // pwrite may store only part of the data, so the loop goes on from done; an interrupted
        // call is repeated.
        ssize_t n = ::pwrite(handle_, data + done, size - done, off_t(position) + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        done += size_t(n);
    }
    return 1;
}

int scratch_file::read_at(long position, uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(handle_, data + done, size - done, off_t(position) + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        done += size_t(n);
    }
    return 1;
}

// The list may hold ten times the number of blocks that fit in 3000 bytes, and at least ten: 30
// for a block size of 1000, 10 for 4000. block_size is a divisor and must not be 0. A failed
// allocation shows in ok().
LIST::LIST(scratch_file& file, uint32_t block_size, FILE* out)
    : file_(file),
      out_(out),
      max_blocks_(uint16_t(std::max<uint32_t>(1, 3000 / block_size) * 10)),
      block_size_(block_size) {
    block_.reset(new (std::nothrow) uint8_t[image_size()]());
    table_.reset(new (std::nothrow) long[max_blocks_]());
    if (block_ && table_) NewBlock();
}

int LIST::NewBlock() {
    if (blocks_ == max_blocks_) {
        full_ = true;
        return 0;
    }
    ++blocks_;
    uint8_t* b = block_.get();
    // The number is read before the buffer is cleared. Blocks count from 1, as the constructor's
    // zeroed buffer gives 0 + 1.
    uint16_t number = uint16_t(get16(b + at_number) + 1);
    std::memset(b, 0, image_size());
    put16(b + at_number, number);
    put16(b + at_state, never_written);
    put16(b + at_tail, 1);
    put32(b + at_free, block_size_);
    put32(b + at_last, no_link);
    put32(b + at_found, no_link);
    return 1;
}

int LIST::WriteBlock() {
    uint8_t* b = block_.get();
    uint16_t state = get16(b + at_state);
    // Set before the write, so that the image read back later is already marked clean.
    put16(b + at_state, written_clean);
    if (state == never_written) {
        long at = file_.append(b, image_size());
        if (at < 0) {
            io_failed_ = true;
            return 0;
        }
        table_[written_++] = at;
        return 1;
    }
    uint16_t number = get16(b + at_number);
    if (number == 0 || number > written_ || !file_.write_at(table_[number - 1], b, image_size())) {
        io_failed_ = true;
        return 0;
    }
    return 1;
}

int LIST::ReloadTail() {
    if (written_ == 0) return 1;  // the tail has never left the buffer
    if (!file_.read_at(table_[written_ - 1], block_.get(), image_size())) {
        io_failed_ = true;
        return 0;
    }
    return 1;
}

int LIST::Add(const void* payload, size_fn size) {
    size_t payload_size = size(payload);
    size_t need = payload_size + record_header_size;
    if (need >= block_size_) {
        say<msg::record_too_large>(out_);
        return 0;
    }
    uint8_t* b = block_.get();
    if (get16(b + at_tail) != 1 && !ReloadTail()) return 0;
    if (need > get32(b + at_free)) {
        if (blocks_ == max_blocks_) {  // no room for another block: refuse the record
            full_ = true;
            return 0;
        }
        // The tail flag tells whether the buffer holds the newest block. It is cleared before the
        // write, so that after a later read of this image Add goes through ReloadTail.
        put16(b + at_tail, 0);
        if (!WriteBlock()) return 0;
        NewBlock();
    }
    uint32_t free = get32(b + at_free);
    // Records are packed from the front: with a block size of 1000 and a need of 40 the first goes
    // to 18 and leaves 960 free, the next goes to 58.
    uint32_t at = uint32_t(block_header_size + block_size_ - free);
    put32(b + at_free, uint32_t(free - need));
    // A never_written block keeps its state, or WriteBlock would look for a file position it does
    // not have yet.
    if (get16(b + at_state) == written_clean) put16(b + at_state, changed);
    uint32_t last = get32(b + at_last);
    uint8_t* r = b + at;
    put32(r + rec_prev, last);
    put32(r + rec_next, no_link);
    put16(r + rec_tag, tag_);
    put16(r + rec_deleted, 0);
    put16(r + rec_size, uint16_t(payload_size));
    std::memcpy(r + record_header_size, payload, payload_size);
    if (last != no_link) put32(b + last + rec_next, at);
    put32(b + at_last, at);
    return 1;
}

int LIST::Search(const void* user, predicate pred) {
    uint8_t* b = block_.get();
    // Reading blocks overwrites the buffer, so unsaved records must reach the file first.
    if (get16(b + at_state) != written_clean && !WriteBlock()) return 0;
    const size_t image = image_size();
    for (uint16_t i = 0; i < written_; ++i) {
        if (!file_.read_at(table_[i], b, image)) {
            io_failed_ = true;
            return 0;
        }
        // The first record stands right after the header; at_last is 0 in a block without records.
        uint32_t at = get32(b + at_last) == no_link ? no_link : uint32_t(block_header_size);
        // A block holds at most this many records: a longer walk means the
        // links of a damaged block go round in a cycle.
        uint32_t steps = block_size_ / record_header_size + 1;
        while (at != no_link) {
            // A link that leaves the image means the scratch file was damaged.
            if (steps-- == 0 || at < block_header_size || at + record_header_size > image ||
                at + record_header_size + get16(b + at + rec_size) > image) {
                io_failed_ = true;
                return 0;
            }
            const uint8_t* r = b + at;
            if (get16(r + rec_deleted) == 0) {
                if (int found = pred(user, r + record_header_size)) {
                    // The block with the hit stays in the buffer and Current points into it, so
                    // use or copy the payload before another Search or Add on this list.
                    put32(b + at_found, at);
                    return found;
                }
            }
            at = get32(r + rec_next);
        }
    }
    return 0;
}

const uint8_t* LIST::Current() const {
    uint32_t at = get32(block_.get() + at_found);
    return at == no_link ? nullptr : block_.get() + at + record_header_size;
}
