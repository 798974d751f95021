/*
 * Runs the loaded program through run_core and turns the result into a BatchOutcome. The settings
 * become RunRules, while CP/M calls and tracing are attached as callbacks that share traced_at,
 * text and unserved with batch_run. batch_stop_of then names the stop from the core's reason and
 * the state the run left.
 */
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
        // The core reports only that the program stays in place; stay_kind tells a halt, an
        // unassigned code and a jump to itself apart from the final state and memory.
        switch (stay_kind(s, m, model)) {
        case StayKind::halt: return BatchStop::hlt;
        case StayKind::unassigned: return BatchStop::stuck;
        case StayKind::self_jump: return BatchStop::self_jump;
        }
        break;
    case StopReason::breakpoint: return BatchStop::breakpoint;
    case StopReason::limit: return BatchStop::limit;
    case StopReason::program_ended: return BatchStop::warm_boot;
    case StopReason::outside: return BatchStop::outside;
    default: break;
    }
    return BatchStop::self_jump;  // no other rule is given to the core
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
    case BatchStop::outside: return "outside";
    }
    return "";
}

BatchOutcome batch_run(MachineState& s, EmulatedMemory& m, const BatchRunSettings& settings, BatchOutput& out,
                       ConsoleInput& in) {
    // A start outside the loaded bytes ends the run before any instruction, with zero counts.
    // Without a map this test is skipped.
    if (settings.loaded && !breakpoint_map_test(*settings.loaded, s.PC)) return {BatchStop::outside, 0, 0, {}};
    RunRules rules(settings.model, settings.trace ? RunPace::each_instruction : RunPace::full_speed);
    rules.stop_points = settings.breakpoints;
    rules.max_instructions = settings.max_instructions;
    rules.loaded = settings.loaded;
    // One bit for each of the 256 function numbers: 4Bh sets bit 11 of word 1.
    uint64_t unserved[4] = {};

    // The trace: the instruction's text before it runs, the state after it.
    uint16_t traced_at = 0;
    char text[kDisassemblyMax + 1] = "";
    const auto console_call = [&](MachineState& state, EmulatedMemory& memory) {
        if (settings.trace) std::snprintf(text, sizeof text, "CP/M %02Xh", state.C);
        // Copied before the call, which gets the state to work on and may leave something else in
        // C.
        const uint8_t function = state.C;
        const CpmCall call = cpm_console_call(state, memory, settings.model, out, in);
        if (call == CpmCall::unserved) unserved[function >> 6] |= uint64_t{1} << (function & 63);
        return call == CpmCall::warm_boot ? ServiceResult::ended : ServiceResult::served;
    };
    const ServiceCall console = console_call;
    if (settings.cpm) {
        rules.end_points.push_back(kCpmWarmBoot);
        rules.service = RunService{kCpmEntry, console};
    }
    const auto before_call = [&] {
        // The address and text are taken before the step, because the instruction can move PC and
        // even overwrite its own bytes.
        traced_at = s.PC;
        std::snprintf(text, sizeof text, "%s", disassemble(m, s.PC).text);
    };
    const BeforeInstruction before = before_call;
    const auto after_call = [&](bool) {
        out.trace_line(batch_trace_line(traced_at, text, s));
        return false;
    };
    const AfterStep after = after_call;
    RunHooks hooks;
    if (settings.trace) {
        // The hooks hold pointers to locals, which must stay alive until run_core returns.
        hooks.before = &before;
        hooks.after = &after;
    }
    const RunOutcome r = run_core(s, m, rules, hooks);
    BatchOutcome outcome{batch_stop_of(r.reason, s, m, settings.model), r.instructions, r.cycles, {}};
    // Lists each unserved function once, in ascending order, however often it was called.
    for (unsigned f = 0; f < 256; ++f)
        if (unserved[f >> 6] >> (f & 63) & 1) outcome.bdos_unserved.push_back(static_cast<uint8_t>(f));
    return outcome;
}
