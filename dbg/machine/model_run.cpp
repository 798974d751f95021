#include "dbg/machine/model_run.h"

#include <chrono>

#include "emu/disassembler.h"
#include "emu/executor.h"
#include "emu/throttled_poll.h"

namespace {

// The stop rules that follow from the state after an instruction that
// started at old_pc; the key test is the caller's. Every stop the program
// itself brings about is decided here.
bool program_stops(const DebuggerModel& model, uint16_t old_pc, StopReason& reason) {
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

// SP at or above `then`, counted on the 16-bit circle: a stack that starts
// at 0000h grows down from FFFFh.
bool stack_not_below(uint16_t now, uint16_t then) { return static_cast<int16_t>(now - then) >= 0; }
bool stack_above(uint16_t now, uint16_t then) { return static_cast<int16_t>(now - then) > 0; }

// One history entry around a run of any kind.
class RunRecord {
public:
    explicit RunRecord(DebuggerModel& m) : m_(m) { history_begin_run(m.history, m.state, m.memory); }
    ~RunRecord() { history_end_run(m_.history, m_.memory); }
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

private:
    DebuggerModel& m_;
};

}  // namespace

RunReport model_step(DebuggerModel& model, WalkNotice* notice) {
    const uint16_t old_pc = model.state.PC;
    history_record_step(model.history, model.state, model.memory);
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
        history_record_step(model.history, model.state, model.memory);
        execute_instruction(model.state, model.memory, model.cpu);
        ++instructions;
        // The key is asked about first, after every instruction: the throttle
        // decides when the real test runs.
        const bool key = poll();
        const bool stop = program_stops(model, old_pc, reason) || key;
        if (model.trace.show_current_instruction) code_view_follow(model.code, model.memory, model.state.PC, notice);
        after();
        if (stop) break;
    }
    if (!model.trace.show_current_instruction) model.code.top_line = model.state.PC;
    return {instructions, reason};
}

RunReport model_run(DebuggerModel& model, KeyTest key_waiting) {
    RunRecord record(model);
    const RunResult r = fast_run(model.state, model.memory, model.breakpoint_map(), key_waiting, model.cpu);
    model.code.top_line = model.state.PC;
    return {r.instructions, reason_of(r.reason)};
}

RunReport model_step_over(DebuggerModel& model, KeyTest key_waiting, WalkNotice* notice) {
    const uint8_t opcode = read_byte(model.memory, model.state.PC);
    if (!is_call(opcode, model.cpu) || !call_taken(opcode, model.state.F)) return model_step(model, notice);
    const uint16_t return_address = static_cast<uint16_t>(model.state.PC + instruction_length(opcode));
    const uint16_t sp = model.state.SP;
    // The breakpoints and the return address; the model's own map is untouched.
    BreakpointMap stops = model.breakpoint_map();
    breakpoint_map_set(stops, return_address, true);
    RunReport report{0, StopReason::key};
    {
        RunRecord record(model);
        for (;;) {
            const RunResult r = fast_run(model.state, model.memory, stops, key_waiting);
            report.instructions += r.instructions;
            report.reason = reason_of(r.reason);
            if (r.reason != RunStop::breakpoint || model.state.PC != return_address) break;
            if (stack_not_below(model.state.SP, sp)) {
                report.reason = StopReason::returned;
                break;
            }
            // A deeper call returning to the same place: on, unless the user
            // has a breakpoint there.
            if (model.breakpoint_at(return_address)) break;
        }
    }
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return report;
}

RunReport model_run_to(DebuggerModel& model, uint16_t address, KeyTest key_waiting) {
    BreakpointMap stops = model.breakpoint_map();
    breakpoint_map_set(stops, address, true);
    RunRecord record(model);
    const RunResult r = fast_run(model.state, model.memory, stops, key_waiting);
    model.code.top_line = model.state.PC;
    const bool reached = r.reason == RunStop::breakpoint && model.state.PC == address;
    return {r.instructions, reached ? StopReason::line_reached : reason_of(r.reason)};
}

RunReport model_run_until_return(DebuggerModel& model, KeyTest key_waiting, WalkNotice* notice) {
    ThrottledPoll poll([&key_waiting] { return key_waiting(); });
    const uint16_t sp = model.state.SP;
    RunReport report{0, StopReason::key};
    {
        RunRecord record(model);
        for (;;) {
            const uint16_t old_pc = model.state.PC;
            execute_instruction(model.state, model.memory);
            ++report.instructions;
            const bool key = poll();
            if (stack_above(model.state.SP, sp)) {
                report.reason = StopReason::returned;
                break;
            }
            if (program_stops(model, old_pc, report.reason)) break;
            if (key) {
                report.reason = StopReason::key;
                break;
            }
        }
    }
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return report;
}

RunReport model_run_real_time(DebuggerModel& model, KeyTest key_waiting, AfterInstruction frame, WaitUntil wait_until) {
    using Clock = std::chrono::steady_clock;
    constexpr int kFramesPerSecond = 20;
    const unsigned khz = model.trace.real_time_khz ? model.trace.real_time_khz : 1;
    const uint64_t cycles_per_frame = uint64_t{khz} * 1000 / kFramesPerSecond;
    const auto frame_time = std::chrono::microseconds(1000000 / kFramesPerSecond);
    ThrottledPoll poll([&key_waiting] { return key_waiting(); });
    RunReport report{0, StopReason::key};
    RunRecord record(model);
    auto frame_end = Clock::now() + frame_time;
    uint64_t frame_cycles = 0;
    for (;;) {
        const uint16_t old_pc = model.state.PC;
        const uint32_t old_cycles = model.state.cycle_count;
        execute_instruction(model.state, model.memory);
        ++report.instructions;
        frame_cycles += static_cast<uint32_t>(model.state.cycle_count - old_cycles);
        if (program_stops(model, old_pc, report.reason) || poll()) break;
        if (frame_cycles < cycles_per_frame) continue;
        // The frame's cycles are spent: show them, then wait for its end.
        frame_cycles -= cycles_per_frame;
        frame();
        wait_until(frame_end);
        frame_end += frame_time;
        // A host too slow for the rate does not build up a debt of frames.
        if (frame_end < Clock::now()) frame_end = Clock::now() + frame_time;
        if (key_waiting()) {
            report.reason = StopReason::key;
            break;
        }
    }
    model.code.top_line = model.state.PC;
    return report;
}

bool model_step_back(DebuggerModel& model, WalkNotice* notice) {
    if (!history_undo(model.history, model.state, model.memory)) return false;
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return true;
}
