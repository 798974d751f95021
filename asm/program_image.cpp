/*
 * Keeps the placed bytes in pages, with the owning line of each address, and beside them the runs
 * and instruction entries in the order they came. Both put and reserve go through place, which
 * refuses an address already owned. The start and length of the image are worked out by finish on
 * demand and kept until place adds a byte, so the const readers call finish first.
 */
#include "asm/program_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

program_image::program_image() = default;

bool program_image::place(uint8_t byte, bool reserved, source_pos at, const message_sink& out) {
    const uint16_t a = here_;
    if (placed_ == uint32_t(code_image_size)) {
        say<msg::code_image_full>(out, at, code_image_size, runs_.front().line, at.line);
        return false;
    }
    page& p = page_of(a);
    const uint8_t i = uint8_t(a & 0xFF);
    if (p.owner[i] != 0) {
        char address[8];
        std::snprintf(address, sizeof address, "%04Xh", unsigned(a));
        say<msg::code_overlaps>(out, at, address, p.owner[i]);
        return false;
    }
    const line_number line = at.line > 0 ? at.line : 1;
    p.owner[i] = line;
    p.memory[i] = byte;
    p.reserved[i] = reserved;
    ++placed_;
    low_ = std::min(low_, a);
    high_ = std::max(high_, a);
    placed_run* last = runs_.empty() ? nullptr : &runs_.back();
    // A run grows only while line, kind and address all continue. The sum is cut to 16 bits, so a
    // run may go on from FFFFh to 0000h.
    if (last && last->line == line && last->reserved == reserved && uint16_t(last->address + last->count) == a &&
        last->count < 65536)
        ++last->count;
    else runs_.push_back({line, a, 1, reserved});
    here_ = uint16_t(a + 1);
    finished_ = false;
    return true;
}

bool program_image::put(uint8_t byte, source_pos at, const message_sink& out) { return place(byte, false, at, out); }

// Stops at the first address refused; the bytes reserved before it stay placed.
bool program_image::reserve(uint32_t count, source_pos at, const message_sink& out) {
    for (uint32_t i = 0; i < count; ++i)
        if (!place(0, true, at, out)) return false;
    return true;
}

bool program_image::add_entry(source_pos at, const message_sink& out) {
    if (entries_.size() >= size_t(line_table_size)) {
        say<msg::too_many_instructions>(out, at, line_table_size);
        return false;
    }
    entries_.push_back({at.line, here_});
    return true;
}

void program_image::finish() const {
    if (finished_) return;
    finished_ = true;
    if (placed_ == 0) {
        start_ = here_;
        length_ = 0;
        return;
    }
    // Bytes at 0100h to 0102h give start 0100h and length 3. With one end of memory free the
    // length is at most 65535 and fits 16 bits.
    if (!(low_ == 0 && high_ == 0xFFFF)) {
        start_ = low_;
        length_ = uint16_t(high_ - low_ + 1);
        return;
    }
    // Both ends of memory are placed: the image wraps, and starts after the
    // longest run of free addresses.
    uint32_t best = 0, best_end = 0, run = 0;
    // With only 0000h-00FFh and FF00h-FFFFh placed, the longest free run ends at FEFFh, so the
    // image starts at FF00h and is 512 bytes long.
    for (uint32_t a = 0; a < 65536; ++a) {
        run = owner(uint16_t(a)) == 0 ? run + 1 : 0;
        if (run > best) best = run, best_end = a;
    }
    // A run of free addresses at the top continues into one at the bottom.
    uint32_t top = 0;
    while (top < 65536 && owner(uint16_t(65535 - top)) == 0) ++top;
    uint32_t bottom = 0;
    while (bottom < 65536 && owner(uint16_t(bottom)) == 0) ++bottom;
    if (top + bottom > best) best = top + bottom, best_end = bottom - 1;
    start_ = uint16_t(best_end + 1);
    length_ = uint16_t(65536 - best);
}

uint16_t program_image::start() const {
    finish();
    return start_;
}

uint16_t program_image::length() const {
    finish();
    return length_;
}

// The caller's buffer must hold length() bytes. Addresses wrap past FFFFh, so an image that starts
// high is still copied in one pass.
void program_image::copy_image(uint8_t* code_image) const {
    finish();
    for (uint32_t i = 0; i < length_; ++i) code_image[i] = byte_at(uint16_t(start_ + i));
}

uint16_t program_image::copy_lines(line_entry* table) const {
    finish();
    size_t n = entries_.size();
    // Offsets wrap as the image does: with start FF00h, an entry at 0010h gets offset 0110h. The
    // table needs room for every entry.
    for (size_t i = 0; i < n; ++i)
        table[i] = line_entry{debug_file_line(entries_[i].line), uint16_t(entries_[i].address - start_)};
    // In offset order; a source whose code runs upward is so already.
    std::stable_sort(table, table + n, [](const line_entry& a, const line_entry& b) { return a.offset < b.offset; });
    return uint16_t(n);
}

// Each pair is an offset from start() and a count, not an address: data at offsets 0 to 2 and at 5
// gives the gap (3, 2).
std::vector<std::pair<uint16_t, uint16_t>> program_image::gaps() const {
    finish();
    std::vector<std::pair<uint16_t, uint16_t>> list;
    uint32_t i = 0;
    while (i < length_) {
        const uint16_t a = uint16_t(start_ + i);
        if (is_data(a)) {
            ++i;
            continue;
        }
        uint32_t from = i;
        while (i < length_ && !is_data(uint16_t(start_ + i))) ++i;
        list.push_back({uint16_t(from), uint16_t(i - from)});
    }
    return list;
}
