#include "dbg/machine/run_core.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "emu/executor.h"
#include "emu/fast_run.h"
#include "emu/instruction_facts.h"
#include "emu/run_marks.h"
#include "emu/throttled_poll.h"

namespace {

// SP at or above `then` (or above it), counted on the 16-bit circle: a stack
// that starts at 0000h grows down from FFFFh.
bool stack_not_below(uint16_t now, uint16_t then) { return static_cast<int16_t>(now - then) >= 0; }
bool stack_above(uint16_t now, uint16_t then) { return static_cast<int16_t>(now - then) > 0; }

bool listed(const std::vector<uint16_t>& addresses, uint16_t a) {
    return std::find(addresses.begin(), addresses.end(), a) != addresses.end();
}

// The longest slice of the full-speed engine, so that a run without a key
// test or a limit still comes back now and then, and so that the states of
// one slice fit the 32-bit counter its count is taken from (2^24
// instructions of far fewer than 256 states each).
constexpr uint32_t kLongestSlice = 1u << 24;

// The mark bit of the outside rule, apart from the others (1) so that an
// address once written can lose it alone.
constexpr uint8_t kOutsideMark = 2;

// The caller's key test, when there is one.
struct KeyPeek {
    const KeyTest* test;
    bool operator()() const { return test && (*test)(); }
};

class Core {
public:
    Core(MachineState& s, EmulatedMemory& m, const RunRules& rules, const RunHooks& hooks)
        : s_(s), m_(m), rules_(rules), hooks_(hooks), poll_(KeyPeek{hooks.key_waiting}) {}

    RunOutcome run() {
        if (rules_.loaded) watch_outside();
        if (rules_.max_instructions && *rules_.max_instructions == 0) return done(StopReason::limit);
        return rules_.pace == RunPace::full_speed ? run_full_speed() : run_each_instruction();
    }

private:
    RunOutcome run_each_instruction() {
        return rules_.model == CpuModel::exact ? run_each_instruction<CpuModel::exact>()
                                               : run_each_instruction<CpuModel::kit>();
    }

    RunOutcome done(StopReason reason) const { return {instructions_, cycles_, reason}; }

    // The outside rule: the memory as it starts and the addresses known to
    // hold the program. Without room for the copy the rule is off.
    void watch_outside() {
        start_bytes_.reset(new (std::nothrow) uint8_t[0x10000]);
        if (!start_bytes_ || m_.unavailable) {
            start_bytes_.reset();
            return;
        }
        std::memcpy(start_bytes_.get(), m_.low_block, kBlockSize);
        std::memcpy(start_bytes_.get() + kBlockSize, m_.high_block, kBlockSize);
        known_ = *rules_.loaded;
    }

    // PC on an address neither loaded nor written since the start. One
    // found written joins the known ones and loses its mark.
    bool outside_at(uint16_t pc) {
        if (!start_bytes_ || breakpoint_map_test(known_, pc)) return false;
        if (read_byte(m_, pc) == start_bytes_[pc]) return true;
        breakpoint_map_set(known_, pc, true);
        if (marks_) marks_->at[pc] &= static_cast<uint8_t>(~kOutsideMark);
        return false;
    }

    bool at_service() const { return rules_.service && s_.PC == rules_.service->address; }

    // The service in place of the instruction at PC; the stop when it ended
    // the program or waits.
    std::optional<StopReason> serve() {
        const uint32_t before = s_.cycle_count;
        const ServiceResult r = rules_.service->call(s_, m_);
        if (r == ServiceResult::ended) return StopReason::program_ended;
        if (r == ServiceResult::waiting) return StopReason::input_wanted;
        cycles_ += static_cast<uint32_t>(s_.cycle_count - before);
        ++instructions_;
        return std::nullopt;
    }

    bool serves_at(bool first) const { return at_service() && (!first || rules_.service->at_start); }

    // The rules that follow from PC and SP after an instruction (the key
    // test aside); the stay was asked before.
    std::optional<StopReason> arrival() {
        const uint16_t pc = s_.PC;
        if (rules_.line && pc == *rules_.line) return StopReason::line_reached;
        if (rules_.call_return && pc == rules_.call_return->address && stack_not_below(s_.SP, rules_.call_return->sp))
            return StopReason::returned;
        if (rules_.return_above_sp && stack_above(s_.SP, *rules_.return_above_sp)) return StopReason::returned;
        if (rules_.breakpoints && breakpoint_map_test(*rules_.breakpoints, pc)) return StopReason::breakpoint;
        if (listed(rules_.stop_points, pc)) return StopReason::breakpoint;
        if (listed(rules_.end_points, pc)) return StopReason::program_ended;
        if (outside_at(pc)) return StopReason::outside;
        if (rules_.max_instructions && instructions_ >= *rules_.max_instructions) return StopReason::limit;
        return std::nullopt;
    }

    // The executor compiled into the loop, one loop per model.
    template <CpuModel M>
    RunOutcome run_each_instruction() {
        bool first = true;
        for (;;) {
            if (hooks_.before) (*hooks_.before)();
            std::optional<StopReason> stop;
            if (serves_at(first)) {
                // A service that ends the program or waits did not run: no hook sees it.
                if (std::optional<StopReason> stop = serve()) return done(*stop);
            } else {
                const uint16_t old = s_.PC;
                const uint32_t before = s_.cycle_count;
                execute_instruction<M>(s_, m_);
                cycles_ += static_cast<uint32_t>(s_.cycle_count - before);
                ++instructions_;
                if (s_.PC == old) stop = StopReason::stayed;
            }
            first = false;
            if (!stop) stop = arrival();
            // The key is asked about after every instruction; the throttle
            // decides when the real test runs.
            const bool key = hooks_.key_waiting && poll_();
            if (!stop && key) stop = StopReason::key;
            if (hooks_.after && (*hooks_.after)(stop.has_value()) && !stop) stop = StopReason::key;
            if (stop) return done(*stop);
        }
    }

    // Slices of the full-speed engine up to the next key test, the limit or
    // a marked address; the rules are asked where a slice ends.
    RunOutcome run_full_speed() {
        const std::unique_ptr<RunMarks> marks = build_marks();
        if (!marks) return run_each_instruction();
        marks_ = marks.get();
        const bool keys = hooks_.key_waiting != nullptr;
        uint32_t to_poll = keys ? poll_.interval() : kLongestSlice;
        // After every slice and every service: the rules, then the key test
        // once its count of instructions has run.
        const auto after = [&](uint32_t ran) -> std::optional<StopReason> {
            if (std::optional<StopReason> stop = arrival()) return stop;
            to_poll -= ran;
            if (to_poll != 0) return std::nullopt;
            if (keys && poll_.expired()) return StopReason::key;
            to_poll = keys ? poll_.interval() : kLongestSlice;
            return std::nullopt;
        };
        while (serves_at(true)) {
            if (std::optional<StopReason> stop = serve()) return done(*stop);
            if (std::optional<StopReason> stop = after(1)) return done(*stop);
        }
        for (;;) {
            uint32_t slice = to_poll;
            if (rules_.max_instructions)
                slice = static_cast<uint32_t>(std::min<uint64_t>(slice, *rules_.max_instructions - instructions_));
            const uint32_t before = s_.cycle_count;
            const FastRun r = fast_run(s_, m_, *marks, slice, rules_.model);
            cycles_ += static_cast<uint32_t>(s_.cycle_count - before);
            instructions_ += r.instructions;
            if (r.end == RunEnd::stayed) return done(StopReason::stayed);
            if (std::optional<StopReason> stop = after(r.instructions)) return done(*stop);
            while (at_service()) {
                if (std::optional<StopReason> stop = serve()) return done(*stop);
                if (std::optional<StopReason> stop = after(1)) return done(*stop);
            }
        }
    }

    // Every address where a rule may hold on arrival; none when the 64 KiB
    // cannot be had (the run then goes one instruction at a time).
    std::unique_ptr<RunMarks> build_marks() const {
        std::unique_ptr<RunMarks> marks(new (std::nothrow) RunMarks);
        if (!marks) return marks;
        run_marks_clear(*marks);
        if (rules_.breakpoints) run_marks_add(*marks, *rules_.breakpoints, 1);
        if (rules_.line) run_marks_add(*marks, *rules_.line, 1);
        if (rules_.call_return) run_marks_add(*marks, rules_.call_return->address, 1);
        for (uint16_t a : rules_.stop_points) run_marks_add(*marks, a, 1);
        for (uint16_t a : rules_.end_points) run_marks_add(*marks, a, 1);
        if (rules_.service) run_marks_add(*marks, rules_.service->address, 1);
        if (start_bytes_)
            for (uint32_t a = 0; a < 0x10000; ++a)
                if (!breakpoint_map_test(known_, static_cast<uint16_t>(a)))
                    run_marks_add(*marks, static_cast<uint16_t>(a), kOutsideMark);
        return marks;
    }

    MachineState& s_;
    EmulatedMemory& m_;
    const RunRules& rules_;
    const RunHooks& hooks_;
    ThrottledPoll<KeyPeek> poll_;
    uint64_t instructions_ = 0, cycles_ = 0;
    std::unique_ptr<uint8_t[]> start_bytes_;
    BreakpointMap known_;
    RunMarks* marks_ = nullptr;
};

}  // namespace

RunOutcome run_core(MachineState& s, EmulatedMemory& m, const RunRules& rules, const RunHooks& hooks) {
    return Core(s, m, rules, hooks).run();
}

StayKind stay_kind(const MachineState& s, const EmulatedMemory& m, CpuModel model) {
    const uint8_t opcode = read_byte(m, s.PC);
    if (opcode == 0x76) return StayKind::halt;
    if (model == CpuModel::kit && !opcode_assigned(opcode)) return StayKind::unassigned;
    return StayKind::self_jump;
}
