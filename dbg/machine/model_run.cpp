/*
 * Moves the emulated program forward by an instruction or a run, and back by one history entry. A
 * forward move puts the console's rules and its own stop condition into RunRules, attaches hooks
 * and lets run_core work directly on the model's state and memory. Steps and traces add a history
 * entry before each instruction, while the other runs are wrapped whole in a RunRecord. Afterwards
 * the listing is placed by the new PC, and an entry for a move that only met a wait for input is
 * dropped. model_step_back takes the newest entry back together with its console mark.
 */
#include "dbg/machine/model_run.h"

#include <chrono>

#include "dbg/machine/console_service.h"
#include "emu/instruction_facts.h"

namespace {

// One history entry around a run of any kind.
class RunRecord {
public:
    // The entry must exist before the mark is stored, because the mark goes into whatever entry is
    // newest.
    explicit RunRecord(DebuggerModel& m) : m_(m) {
        history_begin_run(m.history, m.state, m.memory);
        m.history.entries.back().console = console_mark(m.console);
    }
    // Closing the entry in the destructor ties it to the scope, so every way out of the run ends
    // the record.
    ~RunRecord() { history_end_run(m_.history, m_.memory); }
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

private:
    DebuggerModel& m_;
};

// The breakpoints and the console's addresses; console must outlive the run.
RunRules rules_of(const DebuggerModel& model, RunPace pace, const ConsoleRules& console) {
    // The rules take the address of the model's breakpoint map, not a copy, so the model must stay
    // in place while they are used.
    RunRules rules(model.cpu, pace);
    rules.breakpoints = &model.breakpoint_map();
    console.apply(rules);
    return rules;
}

// Before each instruction of a step or trace: its history entry, with how
// far the console had come.
void record_step(DebuggerModel& model) {
    history_record_step(model.history, model.state, model.memory, model.cpu);
    model.history.entries.back().console = console_mark(model.console);
}

// A move that stopped to wait for input before it did anything leaves no
// entry to undo.
RunReport forget_if_waiting(DebuggerModel& model, RunReport r) {
    // Only the newest entry is examined. An equal state and no run writes mean that it has nothing
    // to undo; if an instruction changed the state first, the entry stays. The reference e is dead
    // after pop_back.
    UndoHistory& h = model.history;
    if (r.reason != StopReason::input_wanted || h.entries.empty()) return r;
    const HistoryEntry& e = h.entries.back();
    if (e.before == model.state && e.run_writes.empty()) h.entries.pop_back();
    return r;
}

RunReport report_of(const RunOutcome& r) { return {r.instructions, r.reason}; }

// The core on the model's machine, recorded as one history entry.
RunReport run_recorded(DebuggerModel& model, const RunRules& rules, const RunHooks& hooks) {
    RunReport r;
    {
        // The inner block closes the entry before forget_if_waiting inspects it. In the outer
        // scope the destructor would run only after that call, when the entry might already be
        // gone.
        RunRecord record(model);
        r = report_of(run_core(model.state, model.memory, rules, hooks));
    }
    return forget_if_waiting(model, r);
}

}  // namespace

RunReport model_step(DebuggerModel& model, WalkNotice* notice) {
    const ConsoleRules console(model);
    // Built without rules_of, so the breakpoint map is not handed over and the step does not
    // depend on it.
    RunRules rules(model.cpu, RunPace::each_instruction);
    console.apply(rules);
    // Reaching this limit is the normal end of a step, so the return below reports it as stepped;
    // other reasons pass through unchanged.
    rules.max_instructions = 1;
    // The callable and its wrapper are named locals because the hooks hold a pointer to the
    // wrapper, which must stay valid until run_core returns.
    const auto record_call = [&model] { record_step(model); };
    const BeforeInstruction record = record_call;
    RunHooks hooks;
    hooks.before = &record;
    const RunOutcome r = run_core(model.state, model.memory, rules, hooks);
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return forget_if_waiting(model, {r.instructions, r.reason == StopReason::limit ? StopReason::stepped : r.reason});
}

RunReport model_trace(DebuggerModel& model, KeyTest key_waiting, AfterInstruction after, WalkNotice* notice) {
    const ConsoleRules console(model);
    const auto record_call = [&model] { record_step(model); };
    const BeforeInstruction record = record_call;
    // The listing moves before after() is called, so the caller's redraw already shows the new
    // position. Returning false lets the trace go on.
    const auto redraw_call = [&](bool) {
        if (model.trace.show_current_instruction) code_view_follow(model.code, model.memory, model.state.PC, notice);
        after();
        return false;
    };
    const AfterStep redraw = redraw_call;
    RunHooks hooks;
    hooks.key_waiting = &key_waiting;
    hooks.before = &record;
    hooks.after = &redraw;
    const RunOutcome r =
        run_core(model.state, model.memory, rules_of(model, RunPace::each_instruction, console), hooks);
    if (!model.trace.show_current_instruction) model.code.top_line = model.state.PC;
    return forget_if_waiting(model, report_of(r));
}

RunReport model_run(DebuggerModel& model, KeyTest key_waiting) {
    const ConsoleRules console(model);
    RunHooks hooks;
    hooks.key_waiting = &key_waiting;
    const RunReport r = run_recorded(model, rules_of(model, RunPace::full_speed, console), hooks);
    model.code.top_line = model.state.PC;
    return r;
}

RunReport model_step_over(DebuggerModel& model, KeyTest key_waiting, WalkNotice* notice) {
    const ConsoleRules console(model);
    const uint8_t opcode = read_byte(model.memory, model.state.PC);
    // The test uses the flags as they are before the instruction, so a conditional call that will
    // not be taken becomes a plain step.
    if (!call_taken(opcode, model.state.F, model.cpu)) return model_step(model, notice);
    RunRules rules = rules_of(model, RunPace::full_speed, console);
    // With a three-byte call at 0100h and SP at FE00h, the run ends at PC 0103h with SP FE00h. A
    // deeper return to 0103h with SP at FDFEh does not match. The cast wraps the address at 16
    // bits.
    rules.call_return =
        CallReturn{static_cast<uint16_t>(model.state.PC + executed_length(opcode, model.cpu)), model.state.SP};
    RunHooks hooks;
    hooks.key_waiting = &key_waiting;
    const RunReport r = run_recorded(model, rules, hooks);
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return r;
}

RunReport model_run_to(DebuggerModel& model, uint16_t address, KeyTest key_waiting) {
    const ConsoleRules console(model);
    RunRules rules = rules_of(model, RunPace::full_speed, console);
    rules.line = address;
    RunHooks hooks;
    hooks.key_waiting = &key_waiting;
    const RunReport r = run_recorded(model, rules, hooks);
    model.code.top_line = model.state.PC;
    return r;
}

RunReport model_run_until_return(DebuggerModel& model, KeyTest key_waiting, WalkNotice* notice) {
    const ConsoleRules console(model);
    RunRules rules = rules_of(model, RunPace::each_instruction, console);
    // With SP at FDFEh on entry, a PUSH and POP go to FDFCh and back without rising above it,
    // while the RET gives FE00h and ends the run. The comparison is with SP alone, so anything
    // else that lifts it higher counts too.
    rules.return_above_sp = model.state.SP;
    RunHooks hooks;
    hooks.key_waiting = &key_waiting;
    const RunReport r = run_recorded(model, rules, hooks);
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return r;
}

RunReport model_run_real_time(DebuggerModel& model, KeyTest key_waiting, AfterInstruction frame, WaitUntil wait_until) {
    const ConsoleRules console(model);
    using Clock = std::chrono::steady_clock;
    constexpr int kFramesPerSecond = 20;
    // A rate of 0 is taken as 1 kHz; otherwise a frame would have 0 cycles and each instruction
    // would draw and wait.
    const unsigned khz = model.trace.real_time_khz ? model.trace.real_time_khz : 1;
    // At 2000 kHz this is 100000 cycles for each frame of 50 ms.
    const uint64_t cycles_per_frame = uint64_t{khz} * 1000 / kFramesPerSecond;
    const auto frame_time = std::chrono::microseconds(1000000 / kFramesPerSecond);
    auto frame_end = Clock::now() + frame_time;
    uint64_t frame_cycles = 0;
    uint32_t last_count = model.state.cycle_count;
    // After each instruction: once the frame's cycles are spent, show them,
    // wait for the frame's end and look for a key.
    const auto pace_call = [&](bool stopping) {
        // The 32-bit difference stays right when the counter wraps: from FFFFFFFEh to 3 it gives
        // 5.
        frame_cycles += static_cast<uint32_t>(model.state.cycle_count - last_count);
        last_count = model.state.cycle_count;
        if (stopping || frame_cycles < cycles_per_frame) return false;
        // Subtracting instead of zeroing carries the overshoot into the next frame: 100007 cycles
        // spent out of 100000 leave 7.
        frame_cycles -= cycles_per_frame;
        frame();
        wait_until(frame_end);
        frame_end += frame_time;
        // A host too slow for the rate does not build up a debt of frames.
        if (frame_end < Clock::now()) frame_end = Clock::now() + frame_time;
        // Looked at after the wait, so a key pressed during it is noticed before the next
        // instruction.
        return key_waiting();
    };
    const AfterStep pace = pace_call;
    RunHooks hooks;
    hooks.key_waiting = &key_waiting;
    hooks.after = &pace;
    const RunReport r = run_recorded(model, rules_of(model, RunPace::each_instruction, console), hooks);
    model.code.top_line = model.state.PC;
    return r;
}

bool model_step_back(DebuggerModel& model, WalkNotice* notice) {
    if (model.history.entries.empty()) return false;
    // The console's output and the input read go back with the entry.
    const ConsoleMark mark = model.history.entries.back().console;
    // The mark was copied out first because the undo may remove its entry. The console is rewound
    // only after a successful undo, so a failed one leaves its text alone.
    if (!history_undo(model.history, model.state, model.memory)) return false;
    console_rewind(model.console, mark);
    code_view_follow(model.code, model.memory, model.state.PC, notice);
    return true;
}
