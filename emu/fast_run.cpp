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
// every local a register or a slot of its own, so there: the switch alone
// (one load fewer), the high block's base kept 8000h low (no mask per
// access), no mark test when nothing is marked, and a long slice runs on a
// flat copy of the memory that lies just below the marks, so that one base
// reaches both (two copies of 64 KiB per slice, also when a mark ends it
// early). The last opcode rides in the second byte of the local that holds
// the next one: every other local it would take costs a machine register in
// the whole loop (the exact model needs none: nothing in the loop reads it).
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
    if constexpr (!KIT_WASM_SHAPE) s.port_80 = h.port_80, s.port_81 = h.port_81, s.port_83 = h.port_83;
}

// The two blocks as the loop reaches them: the high block's base is kept
// 8000h below it, so that bit 15 of an address picks the base and the whole
// address indexes it, with no mask.
struct LoopMemory {
    uintptr_t low, high_less_8000;
};

KIT_INLINE inline uint8_t* byte_at(const LoopMemory& m, uint16_t address) {
    return reinterpret_cast<uint8_t*>((address & 0x8000 ? m.high_less_8000 : m.low) + address);
}

// Found by the instruction set's templates for this holder of memory.
KIT_INLINE inline uint8_t read_byte(const LoopMemory& m, uint16_t address) { return *byte_at(m, address); }
KIT_INLINE inline void write_byte(LoopMemory& m, uint16_t address, unsigned value) {
    *byte_at(m, address) = static_cast<uint8_t>(value);
}

// The 64 KiB as one block: the run's flat working copy, with the marks
// right above it.
struct FlatMemory {
    uint8_t* at;
};

KIT_INLINE inline uint8_t read_byte(const FlatMemory& m, uint16_t address) { return m.at[address]; }
KIT_INLINE inline void write_byte(FlatMemory& m, uint16_t address, unsigned value) {
    m.at[address] = static_cast<uint8_t>(value);
}

// The mark of an address: above the flat copy, or in the marks.
KIT_INLINE inline bool marked_at(const FlatMemory& m, const uint8_t*, uint16_t address) {
    return m.at[0x10000 + address];
}
template <class Mem>
KIT_INLINE inline bool marked_at(const Mem&, const uint8_t* marks, uint16_t address) {
    return marks[address];
}

// The shortest slice worth the two copies of the flat memory.
constexpr uint32_t kFlatSlice = 1u << 16;

// F without stray bits in positions 5, 3 and 1.
bool f_normal(uint8_t f) { return (f & ~flag::keep) == flag::set; }

// The last opcode: what the kit's DAA reads before its effect, and what
// an opcode's code leaves after it (the kit's PCHL leaves it as it was).
#if KIT_WASM_SHAPE
#define KIT_LAST_IN(N) \
    if constexpr (M == CpuModel::kit && N == 0x27) h.last_opcode = u8(op >> 8)
#define KIT_LAST_OUT(N)
#define KIT_NEXT(N)                                                    \
    if constexpr (M == CpuModel::exact) op = read_byte(mem, pc);       \
    else op = (N == 0xE9 ? op & 0xFF00 : N << 8) | read_byte(mem, pc); \
    goto dispatch
#else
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
    uint32_t countdown = count;
    uint16_t pc = h.PC;
    RunEnd end = RunEnd::counted;

#if KIT_WASM_SHAPE
    // Each opcode's code reads the next opcode into a local of its own, and
    // the one switch goes by it; in the kit's model the opcode before it
    // (the last opcode) rides in bits 8-15.
    uint32_t op = (M == CpuModel::exact ? 0 : uint32_t{h.last_opcode} << 8) | read_byte(mem, pc);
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

#define KIT_RUN(N)                                                          \
    op_##N : {                                                              \
        uint16_t next = u16(pc + 1);                                        \
        KIT_LAST_IN(N);                                                     \
        h.cycle_count += effect<M, N>(h, mem, pc, next);                    \
        KIT_LAST_OUT(N);                                                    \
        if constexpr (N == 0xF1) h.F = u8((h.F & flag::keep) | flag::set);  \
        --countdown;                                                        \
        if constexpr (may_stay<M>(N))                                       \
            if (next == pc) goto stayed;                                    \
        pc = next;                                                          \
        if constexpr (Marked)                                               \
            if (marked_at(mem, marked, pc)) [[unlikely]]                    \
                goto on_mark;                                               \
        if (countdown == 0) [[unlikely]]                                    \
            goto done;                                                      \
        KIT_NEXT(N);                                                        \
    }
    KIT_X256(KIT_RUN)
#undef KIT_RUN

on_mark:
    __attribute__((unused));  // reached only when Marked
    end = RunEnd::marked;
    goto done;
stayed:
    end = RunEnd::stayed;
done:
#if KIT_WASM_SHAPE
    h.last_opcode = M == CpuModel::kit && (op & 0xFF) == 0xE9 ? u8(op >> 8) : u8(op);
#endif
    h.PC = pc;
    hot_state_store(s, h);
    return {count - countdown, end};
}

#undef KIT_NEXT
#undef KIT_LAST_IN
#undef KIT_LAST_OUT

#if KIT_WASM_SHAPE
template <CpuModel M>
FastRun model_run(MachineState& s, const EmulatedMemory& m, RunMarks& marks, uint32_t count) {
    if (count >= kFlatSlice) {
        // Nothing looks at the memory while the slice runs.
        static_assert(offsetof(RunMarks, at) == offsetof(RunMarks, working_memory) + 0x10000);
        uint8_t* const flat = reinterpret_cast<uint8_t*>(&marks) + offsetof(RunMarks, working_memory);
        std::memcpy(flat, m.low_block, kBlockSize);
        std::memcpy(flat + kBlockSize, m.high_block, kBlockSize);
        const FlatMemory whole{flat};
        const FastRun r = marks.any ? threaded_run<M, true>(s, whole, marks, count)
                                    : threaded_run<M, false>(s, whole, marks, count);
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
