/*
 * Undo information is kept as a bounded queue: new entries go in at the back, undo takes them from
 * the back, and forgetting takes them from the front. A step saves old bytes before its
 * instruction executes, while a run gets its list only at its end, by comparing memory with the
 * start copy. run_bytes must change with every entry added or dropped, because the size limit
 * relies on it.
 */
#include "dbg/machine/undo_history.h"

#include <cstring>
#include <new>

#include "emu/instruction_facts.h"

namespace {

// Needs a non-empty queue; the size is subtracted while the front entry still exists.
void forget_oldest(UndoHistory& h) {
    h.run_bytes -= h.entries.front().run_writes.size();
    h.entries.pop_front();
}

// Makes room before adding, so the count never passes kHistoryEntries.
HistoryEntry& new_entry(UndoHistory& h, const MachineState& s) {
    if (h.entries.size() >= kHistoryEntries) forget_oldest(h);
    h.entries.emplace_back();
    HistoryEntry& e = h.entries.back();
    e.before = s;
    return e;
}

uint8_t start_byte(const UndoHistory& h, uint32_t address) { return h.run_start[address]; }

}  // namespace

void history_record_step(UndoHistory& h, const MachineState& s, const EmulatedMemory& m, CpuModel model) {
    const WriteTargets w = instruction_writes(s, m, model);
    HistoryEntry& e = new_entry(h, s);
    for (int i = 0; i < w.count; ++i) e.step_write[i] = {w.address[i], read_byte(m, w.address[i])};
    e.step_writes = w.count;
}

void history_begin_run(UndoHistory& h, const MachineState& s, const EmulatedMemory& m) {
    new_entry(h, s);
    if (!h.run_start) h.run_start.reset(new (std::nothrow) uint8_t[2 * kBlockSize]);
    // Without the copy the run stays closed, and the entry just added keeps an empty run_writes.
    h.run_open = h.run_start && !m.unavailable;
    if (!h.run_open) return;
    std::memcpy(h.run_start.get(), m.low_block, kBlockSize);
    std::memcpy(h.run_start.get() + kBlockSize, m.high_block, kBlockSize);
}

void history_end_run(UndoHistory& h, const EmulatedMemory& m) {
    if (!h.run_open || h.entries.empty()) return;
    h.run_open = false;
    std::vector<ByteWrite>& writes = h.entries.back().run_writes;
    const uint8_t* blocks[2] = {m.low_block, m.high_block};
    for (uint32_t b = 0; b < 2; ++b) {
        const uint8_t* now = blocks[b];
        const uint8_t* then = h.run_start.get() + b * kBlockSize;
        // Whole 8-byte words first: most of memory is unchanged by most runs.
        for (uint32_t i = 0; i < kBlockSize; i += 8) {
            if (std::memcmp(now + i, then + i, 8) == 0) continue;
            // A differing word is searched byte by byte; j = 5 in the second block is recorded as
            // address kBlockSize + 5.
            for (uint32_t j = i; j < i + 8; ++j)
                if (now[j] != then[j])
                    writes.push_back({static_cast<uint16_t>(b * kBlockSize + j), start_byte(h, b * kBlockSize + j)});
        }
    }
    // The trimming below always leaves the newest entry, even if it alone exceeds the limit.
    h.run_bytes += writes.size();
    while (h.run_bytes > kHistoryRunBytes && h.entries.size() > 1) forget_oldest(h);
}

bool history_undo(UndoHistory& h, MachineState& s, EmulatedMemory& m) {
    if (h.entries.empty()) return false;
    const HistoryEntry& e = h.entries.back();
    for (int i = e.step_writes - 1; i >= 0; --i) write_byte(m, e.step_write[i].address, e.step_write[i].old_value);
    for (const ByteWrite& w : e.run_writes) write_byte(m, w.address, w.old_value);
    s = e.before;
    // e refers to the entry itself, so it is used up before pop_back destroys it.
    h.run_bytes -= e.run_writes.size();
    h.entries.pop_back();
    return true;
}

void history_clear(UndoHistory& h) {
    h.entries.clear();
    h.run_bytes = 0;
    // A history_end_run that comes after clearing then returns at once; the start buffer is kept
    // for reuse.
    h.run_open = false;
}
