#include "dbg/model_run.h"

#include "emu/executor.h"
#include "emu/throttled_poll.h"

namespace {

// The stop rules that follow from the state after an instruction that
// started at old_pc; the key test is the caller's. Every stop the program
// itself brings about is decided here.
bool program_stops(const DebuggerModel& model, uint16_t old_pc, StopReason& reason) {
    // Tested before the breakpoints, so a jump to itself that stands on a breakpoint reports
    // stayed. When neither rule applies, reason is left as the caller set it.
    if (model.state.PC == old_pc) {
        reason = StopReason::stayed;
        return true;
    }
    if (model.breakpoint_at(model.state.PC)) {
        reason = StopReason::breakpoint;
        return true;
    }
    return false;
}

StopReason reason_of(RunStop stop) {
    switch (stop) {
    case RunStop::stayed: return StopReason::stayed;
    case RunStop::breakpoint: return StopReason::breakpoint;
    default: return StopReason::key;
    }
}

}  // namespace

RunReport model_step(DebuggerModel& model, WalkNotice* notice) {
    const uint16_t old_pc = model.state.PC;
    execute_instruction(model.state, model.memory, model.cpu);
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return {1, model.state.PC == old_pc ? StopReason::stayed : StopReason::stepped};
}

RunReport model_trace(DebuggerModel& model, KeyTest key_waiting, AfterInstruction after, WalkNotice* notice) {
    ThrottledPoll poll([&key_waiting] { return key_waiting(); });
    uint64_t instructions = 0;
    StopReason reason = StopReason::key;
    for (;;) {
        const uint16_t old_pc = model.state.PC;
        execute_instruction(model.state, model.memory, model.cpu);
        ++instructions;
        // The key is asked about first, after every instruction: the throttle
        // decides when the real test runs.
        const bool key = poll();
        const bool stop = program_stops(model, old_pc, reason) || key;
        if (model.trace.show_current_instruction)
            code_view_follow(model.code, model.memory, model.state.PC, notice);
        after();
        if (stop) break;
    }
    if (!model.trace.show_current_instruction) model.code.top_line = model.state.PC;
    return {instructions, reason};
}

RunReport model_run(DebuggerModel& model, KeyTest key_waiting) {
    const RunResult r = fast_run(model.state, model.memory, model.breakpoint_map(), key_waiting, model.cpu);
    model.code.top_line = model.state.PC;
    return {r.instructions, reason_of(r.reason)};
}
