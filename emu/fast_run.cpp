#include "emu/fast_run.h"

#include "emu/executor.h"
#include "emu/instruction_set.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

using namespace i8080;

namespace {

// The loop's shape depends on where it runs. Natively: a jump through a
// table copied into every opcode's code (the branch predictor sees opcode
// pairs), the last opcode in memory (see HotState), the blocks reached as
// read_byte reaches them; a variant that skips the mark test when nothing is
// marked measured no faster there. WebAssembly has no computed jump (the
// compiler turns one into a table look-up and a switch) and its engine gives
// every live local a machine register or a slot of its own, so there every
// local saved counts: the switch alone (one load fewer); the last opcode
// rides in bits 8-15 of the local that holds the next opcode (the exact
// model's loop needs it only at the end); the ports stay in s; the high
// block's base is kept 8000h low (no mask per access); no mark test when
// nothing is marked; and a long slice runs on flat copies of the memory in
// the marks' working room (RunMarks), one base for all of them.
#ifdef __EMSCRIPTEN__
#define KIT_WASM_SHAPE 1
using OpcodeCell = uint8_t;
using PortCell = uint8_t&;
#else
#define KIT_WASM_SHAPE 0
using OpcodeCell = volatile uint8_t;
using PortCell = uint8_t;
#endif

// The state the run holds in local variables while it runs; BC, DE and HL
// as pairs, so that they fit in three machine registers.
struct HotState {
    uint8_t A, F;
    uint16_t BC, DE, HL, PC, SP;
    uint32_t cycle_count;
    // Written by every instruction but read only by the kit's DAA and at the
    // end: natively kept in memory (the run's own byte), it leaves one more
    // machine register to the rest.
    OpcodeCell& last_opcode;
    // Reached only by IN and OUT: in the browser left in s, where they take
    // no register (natively they cost nothing in the loop's registers).
    PortCell port_80, port_81, port_83;
};

HotState hot_state_load(MachineState& s, OpcodeCell& last_opcode) {
    last_opcode = s.last_opcode;
    return {s.A,  s.F,           pair(s.B, s.C), pair(s.D, s.E), pair(s.H, s.L), s.PC,
            s.SP, s.cycle_count, last_opcode,    s.port_80,      s.port_81,      s.port_83};
}

void hot_state_store(MachineState& s, const HotState& h) {
    s.A = h.A, s.F = h.F;
    s.B = u8(h.BC >> 8), s.C = u8(h.BC), s.D = u8(h.DE >> 8), s.E = u8(h.DE), s.H = u8(h.HL >> 8), s.L = u8(h.HL);
    s.PC = h.PC, s.SP = h.SP;
    s.cycle_count = h.cycle_count;
    s.last_opcode = h.last_opcode;
    s.port_80 = h.port_80, s.port_81 = h.port_81, s.port_83 = h.port_83;  // in the browser they are s's own
}

// ---- Holders of memory, found by the instruction set's templates. Each
// also says how the loop fetches an opcode and finds a mark.

// The two blocks as the loop reaches them: the high block's base is kept
// 8000h below it, so that bit 15 of an address picks the base and the whole
// address indexes it, with no mask.
struct LoopMemory {
    uintptr_t low, high_less_8000;
};

KIT_INLINE inline uint8_t* byte_at(const LoopMemory& m, uint16_t address) {
    return reinterpret_cast<uint8_t*>((address & 0x8000 ? m.high_less_8000 : m.low) + address);
}

KIT_INLINE inline uint8_t read_byte(const LoopMemory& m, uint16_t address) { return *byte_at(m, address); }
KIT_INLINE inline void write_byte(LoopMemory& m, uint16_t address, unsigned value) {
    *byte_at(m, address) = static_cast<uint8_t>(value);
}

// The working room of a long slice (RunMarks), 64 KiB each: a copy for
// fetching opcodes, the flat copy of the memory, the marks. The wasm engine
// adds an offset to an address as an instruction of its own: what the loop
// reaches most sits at the base.
constexpr uint32_t kFlatCopy = 0x10000, kMarksCopy = 0x20000;

// The flat copy as the memory (at: its base), the marks 64 KiB above it,
// tested after each instruction.
struct FlatMemory {
    uint8_t* at;
};

KIT_INLINE inline uint8_t read_byte(const FlatMemory& m, uint16_t address) { return m.at[address]; }
KIT_INLINE inline void write_byte(FlatMemory& m, uint16_t address, unsigned value) {
    m.at[address] = static_cast<uint8_t>(value);
}

// The flat copy as the memory, opcodes fetched from the opcode copy (at:
// the room's base), in which every marked address holds kMarkedOpcode: the
// loop then tests the marks only where it fetched that opcode. A write
// keeps the two copies in step and a marked address's opcode marked.
struct FlatMarkedMemory {
    uint8_t* at;
};

// An opcode that programs seldom hold.
constexpr uint8_t kMarkedOpcode = 0x08;

KIT_INLINE inline uint8_t read_byte(const FlatMarkedMemory& m, uint16_t address) { return m.at[kFlatCopy + address]; }
KIT_INLINE inline void write_byte(FlatMarkedMemory& m, uint16_t address, unsigned value) {
    m.at[kFlatCopy + address] = static_cast<uint8_t>(value);
    m.at[address] = m.at[kMarksCopy + address] ? kMarkedOpcode : static_cast<uint8_t>(value);
}

template <class Mem>
KIT_INLINE inline uint8_t fetch_opcode(const Mem& m, uint16_t address) {
    return read_byte(m, address);
}
KIT_INLINE inline uint8_t fetch_opcode(const FlatMarkedMemory& m, uint16_t address) { return m.at[address]; }

// Whether the loop finds marks through kMarkedOpcode.
template <class Mem>
constexpr bool marks_in_opcodes = std::is_same_v<Mem, FlatMarkedMemory>;

// A mark: in the marks, or in the working room of a flat copy.
template <class Mem>
KIT_INLINE inline bool marked_at(const Mem&, const uint8_t* marks, uint16_t address) {
    return marks[address];
}
KIT_INLINE inline bool marked_at(const FlatMemory& m, const uint8_t*, uint16_t address) {
    return m.at[kMarksCopy - kFlatCopy + address];
}
KIT_INLINE inline bool marked_at(const FlatMarkedMemory& m, const uint8_t*, uint16_t address) {
    return m.at[kMarksCopy + address];
}

// The shortest slice worth the copies of the flat memory.
constexpr uint32_t kFlatSlice = 1u << 16;

// F without stray bits in positions 5, 3 and 1.
bool f_normal(uint8_t f) { return (f & ~flag::keep) == flag::set; }

// The last opcode: what the kit's DAA reads before its effect, and what
// an opcode's code leaves after it (the kit's PCHL leaves it as it was). In
// the browser, in the kit's model, it rides in bits 8-15 of op; the exact
// model's loop needs it only at the end (op).
#if KIT_WASM_SHAPE
#define KIT_LAST_IN(N) \
    if constexpr (M == CpuModel::kit && N == 0x27) h.last_opcode = u8(op >> 8)
#define KIT_LAST_OUT(N)
#define KIT_NEXT(N)                                                                                    \
    if constexpr (M == CpuModel::kit) op = (N == 0xE9 ? op & 0xFF00 : N << 8) | fetch_opcode(mem, pc); \
    else op = fetch_opcode(mem, pc);                                                                   \
    goto dispatch
#define KIT_LAST_AT_MARK h.last_opcode = u8(op >> 8)
#else
#define KIT_LAST_AT_MARK
#define KIT_LAST_IN(N)
#define KIT_LAST_OUT(N) \
    if constexpr (N != 0xE9 || M == CpuModel::exact) h.last_opcode = N
#define KIT_NEXT(N) goto* code[read_byte(mem, pc)]
#endif

// The threaded loop: every opcode's code ends with its own stop tests and
// its own dispatch to the next opcode's code. It calls nothing, so that
// every register is free for the machine's state. It keeps F normal (bits
// 5 and 3 clear, bit 1 set) as an invariant instead of normalising after
// every instruction: every effect but POP PSW builds F from normal bits.
// One instantiation per model, per whether any address is marked (a run
// with none does not test PC against the marks) and per holder of memory.
template <CpuModel M, bool Marked, class Mem>
__attribute__((noinline)) FastRun threaded_run(MachineState& s, Mem mem, const RunMarks& marks, uint32_t count) {
    // Local copies: nothing the emulated program writes can alias them, so
    // the compiler keeps them in machine registers.
    OpcodeCell last_opcode;
    HotState h = hot_state_load(s, last_opcode);
    // Said here, so that read_byte tests nothing per access.
    if constexpr (std::is_same_v<Mem, EmulatedMemory>) mem.unavailable = false;
    [[maybe_unused]] const uint8_t* const marked = marks.at;
    // Marks found where kMarkedOpcode is fetched, or tested after each instruction.
    constexpr bool kMarksAtFetch = Marked && marks_in_opcodes<Mem>;
    constexpr bool kMarksAfter = Marked && !kMarksAtFetch;
    uint32_t countdown = count;
    uint16_t pc = h.PC;
    RunEnd end = RunEnd::counted;

#if KIT_WASM_SHAPE
    // Each opcode's code fetches the next opcode into op, and the one switch
    // goes by it. The first is read from the memory itself: it runs even on
    // a marked address.
    uint32_t op = (M == CpuModel::kit ? uint32_t{h.last_opcode} << 8 : 0) | read_byte(mem, pc);
dispatch:
    switch (op & 0xFF) {
#define KIT_CASE(N) \
    case N: goto op_##N;
        KIT_X256(KIT_CASE)
#undef KIT_CASE
    }
#else
#define KIT_LABEL(N) &&op_##N,
    static void* const code[256] = {KIT_X256(KIT_LABEL)};
#undef KIT_LABEL
    KIT_NEXT(0);
#endif

#define KIT_RUN(N)                                                         \
    op_##N : {                                                             \
        if constexpr (kMarksAtFetch && N == kMarkedOpcode)                 \
            if (countdown != count && marked_at(mem, marked, pc)) {        \
                KIT_LAST_AT_MARK;                                          \
                goto on_mark_before;                                       \
            }                                                              \
        uint16_t next = u16(pc + 1);                                       \
        KIT_LAST_IN(N);                                                    \
        h.cycle_count += effect<M, N>(h, mem, pc, next);                   \
        KIT_LAST_OUT(N);                                                   \
        if constexpr (N == 0xF1) h.F = u8((h.F & flag::keep) | flag::set); \
        --countdown;                                                       \
        if constexpr (may_stay<M>(N))                                      \
            if (next == pc) goto stayed;                                   \
        pc = next;                                                         \
        if constexpr (kMarksAfter)                                         \
            if (marked_at(mem, marked, pc)) [[unlikely]]                   \
                goto on_mark;                                              \
        if (countdown == 0) [[unlikely]]                                   \
            goto counted;                                                  \
        KIT_NEXT(N);                                                       \
    }
    KIT_X256(KIT_RUN)
#undef KIT_RUN

on_mark_before:
    // Reached only when marks are found at the fetch (the last opcode set).
    __attribute__((unused));
    end = RunEnd::marked;
    goto store;
counted:
    // A mark where the count ran out is still a mark.
    if constexpr (kMarksAtFetch)
        if (marked_at(mem, marked, pc)) end = RunEnd::marked;
    goto done;
on_mark:
    __attribute__((unused));  // reached only when marks are tested after each instruction
    end = RunEnd::marked;
    goto done;
stayed:
    end = RunEnd::stayed;
done:
#if KIT_WASM_SHAPE
    h.last_opcode = M == CpuModel::kit && (op & 0xFF) == 0xE9 ? u8(op >> 8) : u8(op);
#endif
store:
    h.PC = pc;
    hot_state_store(s, h);
    return {count - countdown, end};
}

#undef KIT_NEXT
#undef KIT_LAST_IN
#undef KIT_LAST_OUT
#undef KIT_LAST_AT_MARK

#if KIT_WASM_SHAPE
// The marks' working room: the opcode copy, the flat copy, then the marks.
uint8_t* working_room(RunMarks& marks) {
    static_assert(offsetof(RunMarks, working_memory) == offsetof(RunMarks, working_opcodes) + kFlatCopy);
    static_assert(offsetof(RunMarks, at) == offsetof(RunMarks, working_opcodes) + kMarksCopy);
    return reinterpret_cast<uint8_t*>(&marks) + offsetof(RunMarks, working_opcodes);
}

// The opcode copy: the flat copy with kMarkedOpcode at every marked
// address (the marks looked at eight at a time).
void place_marked_opcodes(uint8_t* room) {
    std::memcpy(room, room + kFlatCopy, 0x10000);
    const uint8_t* const marks = room + kMarksCopy;
    for (uint32_t a = 0; a < 0x10000; a += 8) {
        uint64_t eight;
        std::memcpy(&eight, marks + a, 8);
        if (eight == 0) continue;
        for (uint32_t i = 0; i < 8; ++i)
            if (marks[a + i]) room[a + i] = kMarkedOpcode;
    }
}

template <CpuModel M>
FastRun model_run(MachineState& s, const EmulatedMemory& m, RunMarks& marks, uint32_t count) {
    if (count >= kFlatSlice) {
        // Nothing looks at the memory while the slice runs.
        uint8_t* const room = working_room(marks);
        uint8_t* const flat = room + kFlatCopy;
        std::memcpy(flat, m.low_block, kBlockSize);
        std::memcpy(flat + kBlockSize, m.high_block, kBlockSize);
        // The exact model runs faster testing the marks after each
        // instruction; the kit's model, which carries the last opcode in op
        // already, finding them at the fetch.
        FastRun r;
        if (marks.any && M == CpuModel::kit) {
            place_marked_opcodes(room);
            r = threaded_run<M, true>(s, FlatMarkedMemory{room}, marks, count);
        } else {
            r = marks.any ? threaded_run<M, true>(s, FlatMemory{flat}, marks, count)
                          : threaded_run<M, false>(s, FlatMemory{flat}, marks, count);
        }
        std::memcpy(m.low_block, flat, kBlockSize);
        std::memcpy(m.high_block, flat + kBlockSize, kBlockSize);
        return r;
    }
    const LoopMemory blocks{reinterpret_cast<uintptr_t>(m.low_block),
                            reinterpret_cast<uintptr_t>(m.high_block) - kBlockSize};
    return marks.any ? threaded_run<M, true>(s, blocks, marks, count) : threaded_run<M, false>(s, blocks, marks, count);
}
#else
template <CpuModel M>
FastRun model_run(MachineState& s, const EmulatedMemory& m, RunMarks& marks, uint32_t count) {
    return threaded_run<M, true>(s, EmulatedMemory{m.low_block, m.high_block, false}, marks, count);
}
#endif

}  // namespace

FastRun fast_run(MachineState& s, EmulatedMemory& m, RunMarks& marks, uint32_t count, CpuModel model) {
    if (count == 0) count = 1;
    // Stray bits an editor left in F go with the first instruction that
    // closes normally (any but the kit's PCHL), and without memory every
    // fetch reads the same value: both are run by the ordinary executor.
    uint32_t done = 0;
    while (!f_normal(s.F) || m.unavailable) {
        const uint16_t old = s.PC;
        execute_instruction(s, m, model);
        ++done;
        if (s.PC == old) return {done, RunEnd::stayed};
        if (marks.at[s.PC]) return {done, RunEnd::marked};
        if (done == count) return {done, RunEnd::counted};
    }
    const FastRun r = model == CpuModel::exact ? model_run<CpuModel::exact>(s, m, marks, count - done)
                                               : model_run<CpuModel::kit>(s, m, marks, count - done);
    return {r.instructions + done, r.end};
}
