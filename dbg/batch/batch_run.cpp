#include "dbg/batch/batch_run.h"

#include <cstdio>
#include <string>

#include "dbg/batch/batch_report.h"
#include "dbg/machine/cpm_console.h"
#include "dbg/machine/run_core.h"
#include "emu/breakpoint_map.h"
#include "emu/disassembler.h"

namespace {

BatchStop batch_stop_of(StopReason reason, const MachineState& s, const EmulatedMemory& m, CpuModel model) {
    switch (reason) {
    case StopReason::stayed:
        switch (stay_kind(s, m, model)) {
        case StayKind::halt: return BatchStop::hlt;
        case StayKind::unassigned: return BatchStop::stuck;
        case StayKind::self_jump: return BatchStop::self_jump;
        }
        break;
    case StopReason::breakpoint: return BatchStop::breakpoint;
    case StopReason::limit: return BatchStop::limit;
    case StopReason::program_ended: return BatchStop::warm_boot;
    default: break;
    }
    return BatchStop::self_jump;  // no other rule is given to the core
}

// A trace line starts a line of its own after the program's output.
void trace_line(ConsoleOutput& out, const std::string& line) {
    out.start_line();
    out.write(line);
}

}  // namespace

const char* batch_stop_name(BatchStop stop) {
    switch (stop) {
    case BatchStop::hlt: return "hlt";
    case BatchStop::self_jump: return "self-jump";
    case BatchStop::stuck: return "stuck";
    case BatchStop::breakpoint: return "breakpoint";
    case BatchStop::limit: return "limit";
    case BatchStop::warm_boot: return "warm-boot";
    }
    return "";
}

BatchOutcome batch_run(MachineState& s, EmulatedMemory& m, const BatchRunSettings& settings, ConsoleOutput& out) {
    RunRules rules(settings.model, settings.trace ? RunPace::each_instruction : RunPace::full_speed);
    BreakpointMap breakpoints;
    breakpoint_map_clear(breakpoints);
    for (uint16_t a : settings.breakpoints) breakpoint_map_set(breakpoints, a, true);
    rules.breakpoints = &breakpoints;
    rules.max_instructions = settings.max_instructions;

    // The trace: the instruction's text before it runs, the state after it.
    uint16_t traced_at = 0;
    char text[kDisassemblyMax + 1] = "";
    const auto console_call = [&](MachineState& state, EmulatedMemory& memory) {
        if (settings.trace) std::snprintf(text, sizeof text, "CP/M %02Xh", state.C);
        return cpm_console_call(state, memory, settings.model, out) == CpmCall::warm_boot ? ServiceResult::ended
                                                                                          : ServiceResult::served;
    };
    const ServiceCall console = console_call;
    if (settings.cpm) {
        rules.end_points.push_back(kCpmWarmBoot);
        rules.service = RunService{kCpmEntry, console};
    }
    const auto before_call = [&] {
        traced_at = s.PC;
        std::snprintf(text, sizeof text, "%s", disassemble(m, s.PC).text);
    };
    const BeforeInstruction before = before_call;
    const auto after_call = [&](bool) {
        trace_line(out, batch_trace_line(traced_at, text, s));
        return false;
    };
    const AfterStep after = after_call;
    RunHooks hooks;
    if (settings.trace) {
        hooks.before = &before;
        hooks.after = &after;
    }
    const RunOutcome r = run_core(s, m, rules, hooks);
    return {batch_stop_of(r.reason, s, m, settings.model), r.instructions, r.cycles};
}
