// The one run core's own rules: the instruction limit, the order of the
// rules, the service, the key test, why PC stayed.
#include "dbg/machine/run_core.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using enum CpuModel;  // kit, exact in the tables

// ---- the core's own rules --------------------------------------------------

struct Machine {
    Machine() { memory_create(m); }
    ~Machine() { memory_destroy(m); }
    void put(uint16_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) write_byte(m, at++, b);
    }
    MachineState s;
    EmulatedMemory m;
};

TEST(RunCoreRules, TheLimitStopsExactlyAtEveryPace) {
    // INR A / JMP 0000h: 5 + 10 states a turn, endless.
    for (RunPace pace : {RunPace::full_speed, RunPace::each_instruction})
        for (uint64_t limit : {0ull, 1ull, 2ull, 3ull, 1000001ull}) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << " pace " << int(pace));
            Machine x;
            x.put(0x0000, {0x3C, 0xC3, 0x00, 0x00});
            RunRules rules(CpuModel::kit, pace);
            rules.max_instructions = limit;
            const RunOutcome r = run_core(x.s, x.m, rules, RunHooks{});
            EXPECT_EQ(r.reason, StopReason::limit);
            EXPECT_EQ(r.instructions, limit);
            EXPECT_EQ(r.cycles, (limit / 2) * 15 + (limit % 2) * 5);
            EXPECT_EQ(x.s.A, static_cast<uint8_t>((limit + 1) / 2));
        }
}

// When several rules hold after the same instruction, the first in the
// documented order wins; the instruction at the start always runs.
TEST(RunCoreRules, OrderOfTheRulesAndTheFirstInstruction) {
    struct Case {
        const char* name;
        bool breakpoint, stop_point, line, end_point;
        uint64_t limit;
        StopReason reason;
    };
    const Case cases[] = {
        {"line before breakpoint", true, false, true, false, 0, StopReason::line_reached},
        {"breakpoint before the end point", true, false, false, true, 0, StopReason::breakpoint},
        {"stop point before the end point", false, true, false, true, 0, StopReason::breakpoint},
        {"end point before the limit", false, false, false, true, 2, StopReason::program_ended},
        {"breakpoint before the limit", true, false, false, false, 2, StopReason::breakpoint},
        {"the limit alone", false, false, false, false, 2, StopReason::limit},
    };
    for (RunPace pace : {RunPace::full_speed, RunPace::each_instruction})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " pace " << int(pace));
            Machine x;
            x.put(0x0100, {0x00, 0x00, 0x00, 0x76});  // every rule is on 0102h and the start
            x.s.PC = 0x0100;
            RunRules rules(CpuModel::exact, pace);
            BreakpointMap map;
            breakpoint_map_clear(map);
            breakpoint_map_set(map, 0x0100, true);
            if (c.breakpoint) breakpoint_map_set(map, 0x0102, true);
            rules.breakpoints = &map;
            if (c.line) rules.line = 0x0102;
            if (c.stop_point) rules.stop_points = {0x0100, 0x0102};
            if (c.end_point) rules.end_points = {0x0100, 0x0102};
            if (c.limit) rules.max_instructions = c.limit;
            const RunOutcome r = run_core(x.s, x.m, rules, RunHooks{});
            EXPECT_EQ(r.reason, c.reason);
            EXPECT_EQ(r.instructions, 2u);
            EXPECT_EQ(x.s.PC, 0x0102);
        }
}

// The service runs in place of the instruction at its address and counts
// as one; the program goes on from where it leaves PC, until it says the
// program ended. Both paces give the same counts.
TEST(RunCoreRules, TheServiceRunsInPlaceOfTheInstructionThere) {
    for (RunPace pace : {RunPace::full_speed, RunPace::each_instruction}) {
        SCOPED_TRACE(int(pace));
        Machine x;
        // 0100: MVI B,3 / l: CALL 0005 / DCR B / JNZ l / HLT; 0005: HLT (never run)
        x.put(0x0100, {0x06, 0x03, 0xCD, 0x05, 0x00, 0x05, 0xC2, 0x02, 0x01, 0x76});
        x.put(0x0005, {0x76});
        x.s.PC = 0x0100;
        x.s.SP = 0x2000;
        int calls = 0;
        const auto serve = [&calls](MachineState& s, EmulatedMemory& m) {
            if (++calls == 3) return ServiceResult::ended;  // the machine left as it is
            const uint16_t back = pair(read_byte(m, static_cast<uint16_t>(s.SP + 1)), read_byte(m, s.SP));
            s.SP = static_cast<uint16_t>(s.SP + 2);
            s.PC = static_cast<uint16_t>(back + 3);  // the kit's RET
            s.cycle_count += 10;
            return ServiceResult::served;
        };
        RunRules rules(CpuModel::kit, pace);
        rules.service = RunService{0x0005, serve};
        int after = 0;
        const auto count_after = [&after](bool) {
            ++after;
            return false;
        };
        const AfterStep each = count_after;
        RunHooks hooks;
        if (pace == RunPace::each_instruction) hooks.after = &each;
        const RunOutcome r = run_core(x.s, x.m, rules, hooks);
        EXPECT_EQ(r.reason, StopReason::program_ended);
        EXPECT_EQ(calls, 3);
        // MVI, then CALL service DCR JNZ twice, then the CALL before the
        // service that ends it.
        EXPECT_EQ(r.instructions, 1u + 2 * 4 + 1);
        EXPECT_EQ(r.cycles, 7u + 2 * (17 + 10 + 5 + 10) + 17);
        EXPECT_EQ(x.s.PC, 0x0005);
        if (pace == RunPace::each_instruction) {
            EXPECT_EQ(after, 10);  // not for the service that ended it
        }
    }
}

// A key stops every pace after the first instruction, and a program that
// passes a marked address again and again (a deeper return of a step over)
// is still stopped by a key.
TEST(RunCoreRules, AKeyStopsARunThatKeepsReachingMarks) {
    // An endless loop through a call's return address whose SP never gets
    // back up: marked every turn, never stopped by the mark.
    Machine x;
    x.put(0x0100, {0x00, 0xC3, 0x00, 0x01});  // NOP / JMP 0100
    x.s.PC = 0x0100;
    x.s.SP = 0x2000;
    RunRules rules(CpuModel::kit, RunPace::full_speed);
    rules.call_return = CallReturn{0x0101, 0x3000};  // SP never reaches 3000h
    int asked = 0;
    const auto key = [&asked] { return ++asked > 3; };
    const KeyTest test = key;
    RunHooks hooks;
    hooks.key_waiting = &test;
    const RunOutcome r = run_core(x.s, x.m, rules, hooks);
    EXPECT_EQ(r.reason, StopReason::key);
    EXPECT_GT(asked, 3);
    // The state is the one after the last instruction counted.
    EXPECT_EQ(r.cycles, (r.instructions / 2) * 14 + (r.instructions % 2) * 4);
    EXPECT_EQ(x.s.cycle_count, r.cycles);
    EXPECT_EQ(x.s.PC, r.instructions % 2 ? 0x0101 : 0x0100);
}

TEST(RunCoreRules, WhyPcStayed) {
    struct Case {
        uint8_t op;
        CpuModel model;
        StayKind kind;
    };
    const Case cases[] = {{0x76, kit, StayKind::halt},        {0x76, exact, StayKind::halt},
                          {0x08, kit, StayKind::unassigned},  {0xDD, kit, StayKind::unassigned},
                          {0xDD, exact, StayKind::self_jump}, {0xC3, kit, StayKind::self_jump}};
    for (const Case& c : cases) {
        Machine x;
        x.put(0x0100, {c.op, 0x00, 0x01});
        x.s.PC = 0x0100;
        EXPECT_EQ(stay_kind(x.s, x.m, c.model), c.kind) << int{c.op};
    }
}

}  // namespace
