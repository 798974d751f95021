#include "emu/fast_run.h"

#include "emu/executor.h"
#include "emu/instruction_set.h"

using namespace i8080;

namespace {

// The state the run holds in local variables while it runs; BC, DE and HL
// as pairs, so that they fit in three machine registers.
struct HotState {
    uint8_t A, F;
    uint16_t BC, DE, HL, PC, SP;
    uint32_t cycle_count;
    // Written by every instruction but read only by the kit's DAA and at the
    // end: kept in memory (the run's own byte), it leaves one more machine
    // register to the rest.
    volatile uint8_t& last_opcode;
    uint8_t port_80, port_81, port_83;
};

HotState hot_state_load(const MachineState& s, volatile uint8_t& last_opcode) {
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
    s.port_80 = h.port_80, s.port_81 = h.port_81, s.port_83 = h.port_83;
}

// F without stray bits in positions 5, 3 and 1.
bool f_normal(uint8_t f) { return (f & ~flag::keep) == flag::set; }

// The threaded loop: every opcode's code ends with its own stop tests and
// its own jump to the next opcode's code, so the branch predictor sees
// opcode pairs. It calls nothing, so that every register is free for the
// machine's state. It keeps F normal (bits 5 and 3 clear, bit 1 set) as an
// invariant instead of normalising after every instruction: every effect
// but POP PSW builds F from normal bits. One instantiation per model.
template <CpuModel M>
__attribute__((noinline)) FastRun threaded_run(MachineState& s, const EmulatedMemory& m, const RunMarks& marks,
                                               uint32_t count) {
    // Local copies: nothing the emulated program writes can alias them, so
    // the compiler keeps them in machine registers.
    volatile uint8_t last_opcode;
    HotState h = hot_state_load(s, last_opcode);
    EmulatedMemory mem{m.low_block, m.high_block, false};
    const uint8_t* const marked = marks.at;
    uint32_t countdown = count;
    uint16_t pc = h.PC;
    RunEnd end = RunEnd::counted;

#define KIT_LABEL(N) &&op_##N,
    static void* const code[256] = {KIT_X256(KIT_LABEL)};
#undef KIT_LABEL

    goto* code[read_byte(mem, pc)];

#define KIT_RUN(N)                                                          \
    op_##N : {                                                              \
        uint16_t next = u16(pc + 1);                                        \
        h.cycle_count += effect<M, N>(h, mem, pc, next);                    \
        if constexpr (N != 0xE9 || M == CpuModel::exact) h.last_opcode = N; \
        if constexpr (N == 0xF1) h.F = u8((h.F & flag::keep) | flag::set);  \
        --countdown;                                                        \
        if constexpr (may_stay<M>(N))                                       \
            if (next == pc) goto stayed;                                    \
        pc = next;                                                          \
        if (marked[pc]) [[unlikely]]                                        \
            goto on_mark;                                                   \
        if (countdown == 0) [[unlikely]]                                    \
            goto done;                                                      \
        goto* code[read_byte(mem, pc)];                                     \
    }
    KIT_X256(KIT_RUN)
#undef KIT_RUN

on_mark:
    end = RunEnd::marked;
    goto done;
stayed:
    end = RunEnd::stayed;
done:
    h.PC = pc;
    hot_state_store(s, h);
    return {count - countdown, end};
}

}  // namespace

FastRun fast_run(MachineState& s, EmulatedMemory& m, const RunMarks& marks, uint32_t count, CpuModel model) {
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
    const FastRun r = model == CpuModel::exact ? threaded_run<CpuModel::exact>(s, m, marks, count - done)
                                               : threaded_run<CpuModel::kit>(s, m, marks, count - done);
    return {r.instructions + done, r.end};
}
