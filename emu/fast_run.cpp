#include "emu/fast_run.h"

#include "emu/breakpoint_map.h"
#include "emu/executor.h"
#include "emu/instruction_set.h"
#include "emu/throttled_poll.h"

using namespace i8080;

namespace {

// The state the run holds in local variables while it runs.
struct HotState {
    uint8_t A, B, C, D, E, H, L, F;
    uint16_t PC, SP;
    uint32_t cycle_count;
    uint8_t last_opcode, port_80, port_81, port_83;
};

HotState hot_state_load(const MachineState& s) {
    return {s.A, s.B, s.C, s.D, s.E, s.H, s.L, s.F, s.PC, s.SP,
            s.cycle_count, s.last_opcode, s.port_80, s.port_81, s.port_83};
}

void hot_state_store(MachineState& s, const HotState& h) {
    s.A = h.A, s.B = h.B, s.C = h.C, s.D = h.D, s.E = h.E, s.H = h.H, s.L = h.L, s.F = h.F;
    s.PC = h.PC, s.SP = h.SP;
    s.cycle_count = h.cycle_count;
    s.last_opcode = h.last_opcode;
    s.port_80 = h.port_80, s.port_81 = h.port_81, s.port_83 = h.port_83;
}

// F without stray bits in positions 5, 3 and 1.
bool f_normal(uint8_t f) { return (f & ~flag::keep) == flag::set; }

}  // namespace

// The loop is threaded: every opcode's code ends with its own stop test and
// its own jump to the next opcode's code, so the branch predictor sees
// opcode pairs. It keeps F normal (bits 5 and 3 clear, bit 1 set) as an
// invariant instead of normalising after every instruction: every effect but
// POP PSW builds F from normal bits. The instruction count is that of the
// key poll's countdown, which ticks once per instruction. One instantiation
// per model, chosen once per run.
namespace {

template <CpuModel M>
RunResult threaded_run(MachineState& s, EmulatedMemory& m, KeyTest key_waiting) {
    BreakpointMap breakpoints;
    breakpoint_map_build(breakpoints, s);
    auto poll = ThrottledPoll([&key_waiting] { return key_waiting(); });
    uint32_t countdown = poll.interval();
    RunStop reason = RunStop::stayed;

    // Stray bits an editor left in F go with the first instruction that
    // closes normally (any but the kit's PCHL), and without memory every fetch reads
    // the same value: both are run by the ordinary executor.
    while (!f_normal(s.F) || m.unavailable) {
        const uint16_t old = s.PC;
        execute_instruction(s, m, M);
        --countdown;
        if (s.PC == old) return {poll.calls(countdown), RunStop::stayed};
        if (breakpoint_map_test(breakpoints, s.PC)) return {poll.calls(countdown), RunStop::breakpoint};
        if (countdown == 0) {
            const bool key = poll.expired();
            countdown = poll.interval();
            if (key) return {poll.calls(countdown), RunStop::key};
        }
    }

    // Local copies: nothing the emulated program writes can alias them, so
    // the compiler keeps them in machine registers.
    HotState h = hot_state_load(s);
    EmulatedMemory mem{m.low_block, m.high_block, false};
    uint16_t pc = h.PC;

#define KIT_LABEL(N) &&op_##N,
    static void* const code[256] = {KIT_X256(KIT_LABEL)};
#undef KIT_LABEL

    goto* code[read_byte(mem, pc)];

#define KIT_RUN(N)                                                           \
    op_##N : {                                                               \
        uint16_t next = u16(pc + 1);                                         \
        h.cycle_count += effect<M, N>(h, mem, pc, next);                     \
        if constexpr (N != 0xE9 || M == CpuModel::exact) h.last_opcode = N; \
        if constexpr (N == 0xF1) h.F = u8((h.F & flag::keep) | flag::set);   \
        --countdown;                                                         \
        if constexpr (may_stay<M>(N))                                        \
            if (next == pc) goto stayed;                                     \
        pc = next;                                                           \
        if (breakpoint_map_test(breakpoints, pc)) [[unlikely]] goto on_breakpoint; \
        if (countdown == 0) [[unlikely]] goto poll_due;                      \
        goto* code[read_byte(mem, pc)];                                      \
    }
    KIT_X256(KIT_RUN)
#undef KIT_RUN

poll_due:
    if (!poll.expired()) {
        countdown = poll.interval();
        goto* code[read_byte(mem, pc)];
    }
    countdown = poll.interval();
    reason = RunStop::key;
    goto done;
on_breakpoint:
    reason = RunStop::breakpoint;
    goto done;
stayed:
done:
    h.PC = pc;
    hot_state_store(s, h);
    return {poll.calls(countdown), reason};
}

}  // namespace

RunResult fast_run(MachineState& s, EmulatedMemory& m, KeyTest key_waiting, CpuModel model) {
    if (model == CpuModel::exact) return threaded_run<CpuModel::exact>(s, m, key_waiting);
    return threaded_run<CpuModel::kit>(s, m, key_waiting);
}
