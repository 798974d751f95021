// The 64 KiB the program is placed in: the bytes of every statement at the
// location counter (which ORG sets), who placed each address, the line
// entries, and the image the output files are made from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "asm/line_number.h"
#include "asm/messages.h"

// One instruction of the line table (and one record of the debug file):
// its source line and the offset of its first byte in the code image.
struct line_entry {
    uint16_t line;
    uint16_t offset;
};

// The debug file's 16-bit line field: a line past it is stored as 65 535
// (a wrapped number would point at another line).
constexpr uint16_t debug_file_line(long long line) { return line < 0 ? 0 : line > 65535 ? 65535 : uint16_t(line); }

constexpr int code_image_size = 65535;  // bytes of the code image
constexpr int line_table_size = 16383;  // entries of the line table

// Bytes one source line placed at consecutive addresses, in source order.
struct placed_run {
    line_number line;
    uint16_t address;
    uint32_t count;
    bool reserved;  // DS: zeros that are no data
};

class program_image {
public:
    program_image();
    program_image(const program_image&) = delete;
    program_image& operator=(const program_image&) = delete;

    // The location counter: where the next byte goes.
    uint16_t here() const { return here_; }
    void set_here(uint16_t address) { here_ = address; }

    // Places one byte at the location counter and advances it; false after
    // the message when the address is taken or all 64 KiB are.
    bool put(uint8_t byte, source_pos at, const message_sink& out);
    // Places count reserved zero bytes (DS).
    bool reserve(uint32_t count, source_pos at, const message_sink& out);
    // Records the line entry of an instruction starting at the location
    // counter; false after the message when the table is full.
    bool add_entry(source_pos at, const message_sink& out);
    // Fills in a byte placed earlier (a value known only at the end).
    void patch(uint16_t address, uint8_t byte) { page_of(address).memory[address & 0xFF] = byte; }
    uint8_t byte_at(uint16_t address) const {
        const page* p = pages_[address >> 8].get();
        return p ? p->memory[address & 0xFF] : 0;
    }

    // After the pass: the image runs from start() for length() bytes over
    // every address placed (gaps between are zeros). It begins at the
    // lowest address placed, or, for a program that wraps past FFFFh, after
    // its largest gap; with nothing placed, at the location counter.
    uint16_t start() const;
    uint16_t length() const;
    // Image bytes and line entries (by offset from start, in offset order).
    void copy_image(uint8_t* code_image) const;
    uint16_t copy_lines(line_entry* table) const;
    // The image offsets that hold no data (gaps and DS), as (offset, count).
    std::vector<std::pair<uint16_t, uint16_t>> gaps() const;
    const std::vector<placed_run>& runs() const { return runs_; }
    size_t entry_count() const { return entries_.size(); }
    // First address and line of every instruction, in source order.
    struct entry {
        line_number line;
        uint16_t address;
    };
    const std::vector<entry>& entries() const { return entries_; }

private:
    bool place(uint8_t byte, bool reserved, source_pos at, const message_sink& out);
    void finish() const;

    // 256 addresses, made when the first of them is placed: a program
    // touches few of the 256 pages.
    struct page {
        uint8_t memory[256] = {};
        bool reserved[256] = {};
        line_number owner[256] = {};  // the line that placed each address; 0: free
    };
    page& page_of(uint16_t address) {
        std::unique_ptr<page>& p = pages_[address >> 8];
        if (!p) p = std::make_unique<page>();
        return *p;
    }
    line_number owner(uint16_t address) const {
        const page* p = pages_[address >> 8].get();
        return p ? p->owner[address & 0xFF] : 0;
    }
    bool reserved(uint16_t address) const {
        const page* p = pages_[address >> 8].get();
        return p && p->reserved[address & 0xFF];
    }
    // Placed and not reserved: a byte of data.
    bool is_data(uint16_t address) const { return owner(address) != 0 && !reserved(address); }

    std::unique_ptr<page> pages_[256];
    std::vector<placed_run> runs_;
    std::vector<entry> entries_;
    uint32_t placed_ = 0;
    uint16_t here_ = 0;
    uint16_t low_ = 0xFFFF, high_ = 0;
    // The image, worked out once after the pass.
    mutable bool finished_ = false;
    mutable uint16_t start_ = 0;
    mutable uint16_t length_ = 0;
};
