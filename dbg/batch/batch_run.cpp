#include "dbg/batch/batch_run.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "dbg/batch/batch_report.h"
#include "dbg/machine/cpm_console.h"
#include "emu/disassembler.h"
#include "emu/instruction_set.h"

namespace {

void map_clear(BreakpointMap& map) { std::fill(std::begin(map.bits), std::end(map.bits), 0); }
void map_set(BreakpointMap& map, uint16_t a) { map.bits[a >> 6] |= uint64_t{1} << (a & 63); }

// Near the limit the run goes one instruction at a time: a full-speed run
// ends only at a stop address or its poll (about 2 ms), so it must not start
// with fewer instructions left than the longest one seen could take.
constexpr uint64_t kMinSteppedTail = uint64_t{1} << 22;

// The stop of an instruction that left PC in place.
BatchStop stayed_stop(const MachineState& s, const EmulatedMemory& m, CpuModel model) {
    const uint8_t op = read_byte(m, s.PC);
    if (op == 0x76) return BatchStop::hlt;
    if (model == CpuModel::kit && i8080::unassigned(op)) return BatchStop::stuck;
    return BatchStop::self_jump;
}

class Runner {
public:
    Runner(MachineState& s, EmulatedMemory& m, const BatchRunSettings& settings, ConsoleOutput& out)
        : s_(s), m_(m), settings_(settings), out_(out) {
        map_clear(user_);
        for (uint16_t a : settings.breakpoints) map_set(user_, a);
        stops_ = user_;
        if (settings.cpm) {
            map_set(stops_, kCpmWarmBoot);
            map_set(stops_, kCpmEntry);
        }
    }

    BatchOutcome run() {
        bool first = true;
        for (;;) {
            // A stop address reached counts before the limit: the program got there.
            if (!first && breakpoint_map_test(user_, s_.PC)) return done(BatchStop::breakpoint);
            if (!first && settings_.cpm && s_.PC == kCpmWarmBoot) return done(BatchStop::warm_boot);
            if (settings_.max_instructions && instructions_ >= *settings_.max_instructions)
                return done(BatchStop::limit);
            if (!first && settings_.cpm && s_.PC == kCpmEntry) {
                if (!console_call()) return done(BatchStop::warm_boot);
                continue;
            }
            first = false;
            if (settings_.trace || near_limit()) {
                if (step()) return done(stayed_stop(s_, m_, settings_.model));
            } else {
                const uint32_t before = s_.cycle_count;
                int polls = 0;
                // The first poll comes after the first instruction; the next, ~2 ms later, ends the run.
                const auto second_poll = [&polls] { return ++polls > 1; };
                const RunResult r = batch_fast_run(s_, m_, stops_, settings_.model, second_poll);
                instructions_ += r.instructions;
                cycles_ += static_cast<uint32_t>(s_.cycle_count - before);
                longest_ = std::max(longest_, r.instructions);
                if (r.reason == RunStop::stayed) return done(stayed_stop(s_, m_, settings_.model));
            }
        }
    }

private:
    bool near_limit() const {
        if (!settings_.max_instructions) return false;
        return *settings_.max_instructions - instructions_ <= std::max(kMinSteppedTail, 8 * longest_);
    }

    // One instruction; true when PC stayed.
    bool step() {
        const uint16_t pc = s_.PC;
        char text[kDisassemblyMax + 1] = "";
        if (settings_.trace) std::snprintf(text, sizeof text, "%s", disassemble(m_, pc).text);
        const uint32_t before = s_.cycle_count;
        batch_step(s_, m_, settings_.model);
        cycles_ += static_cast<uint32_t>(s_.cycle_count - before);
        ++instructions_;
        if (settings_.trace) trace(batch_trace_line(pc, text, s_));
        return s_.PC == pc;
    }

    // The console's function at 0005h; false for the warm boot.
    bool console_call() {
        const uint8_t function = s_.C;
        const uint32_t before = s_.cycle_count;
        if (cpm_console_call(s_, m_, settings_.model, out_) == CpmCall::warm_boot) return false;
        cycles_ += static_cast<uint32_t>(s_.cycle_count - before);
        ++instructions_;
        if (settings_.trace) {
            char text[kDisassemblyMax + 1];
            std::snprintf(text, sizeof text, "CP/M %02Xh", function);
            trace(batch_trace_line(kCpmEntry, text, s_));
        }
        return true;
    }

    // A trace line starts a line of its own after the program's output.
    void trace(const std::string& line) {
        out_.start_line();
        out_.write(line);
    }

    BatchOutcome done(BatchStop stop) const { return {stop, instructions_, cycles_}; }

    MachineState& s_;
    EmulatedMemory& m_;
    const BatchRunSettings& settings_;
    ConsoleOutput& out_;
    BreakpointMap user_;   // the --break addresses
    BreakpointMap stops_;  // those and the console's
    uint64_t instructions_ = 0, cycles_ = 0, longest_ = 0;
};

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
    return Runner(s, m, settings, out).run();
}
