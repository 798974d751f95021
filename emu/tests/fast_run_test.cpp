#include "emu/fast_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "emu/breakpoint_map.h"
#include "emu/run_marks.h"
#include "emu/testing/stepped_run.h"
#include "emu/throttled_poll.h"

namespace {

class Run : public testing::Test {
protected:
    void SetUp() override {
        memory_create(m);
        run_marks_clear(marks);
    }
    void TearDown() override { memory_destroy(m); }
    void put(uint16_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) write_byte(m, at++, b);
    }
    FastRun run(CpuModel model, uint32_t count = UINT32_MAX) { return fast_run(s, m, marks, count, model); }
    MachineState s;
    EmulatedMemory m;
    RunMarks marks;
};

TEST_F(Run, LoopToHaltWithExactCounts) {
    // MVI C,2 / l3: MVI B,3 / l2: LXI D,0100h / l1: DCX D / MOV A,D / ORA E /
    // JNZ l1 / DCR B / JNZ l2 / DCR C / JNZ l3 / HLT
    put(0x0000, {0x0E, 2,    0x06, 3,    0x11, 0x00, 0x01, 0x1B, 0x7A, 0xB3, 0xC2,
                 0x07, 0x00, 0x05, 0xC2, 0x04, 0x00, 0x0D, 0xC2, 0x02, 0x00, 0x76});
    const FastRun r = run(CpuModel::kit);
    EXPECT_EQ(r.end, RunEnd::stayed);
    EXPECT_EQ(r.instructions, 2u + 2 * (3 + 3 * (3 + 256 * 4)));
    EXPECT_EQ(s.cycle_count, 14u + 2 * (22 + 3 * (25 + 256 * 24)));
    EXPECT_EQ(s.PC, 0x0015);
    EXPECT_EQ(s.B | s.C | s.D | s.E, 0);
    EXPECT_EQ(s.last_opcode, 0x76);
}

TEST_F(Run, StopsAfterOneInstructionThatStays) {
    for (uint8_t op : {uint8_t{0x76}, uint8_t{0x08}, uint8_t{0xFD}}) {
        s.PC = 0x0200;
        s.cycle_count = 0;
        put(0x0200, {op});
        const FastRun r = run(CpuModel::kit);
        EXPECT_EQ(r.instructions, 1u);
        EXPECT_EQ(r.end, RunEnd::stayed);
        EXPECT_EQ(s.PC, 0x0200);
        EXPECT_EQ(s.cycle_count, op == 0x76 ? 7u : 0u);
    }
    s.PC = 0x0300;
    put(0x0300, {0xC3, 0x00, 0x03});  // JMP to itself
    EXPECT_EQ(run(CpuModel::kit).instructions, 1u);
    EXPECT_EQ(s.cycle_count, 10u);
}

// The exact model runs through the opcodes that stop the kit's model: 08
// (NOP), CB (JMP), DD (CALL) and D9 (RET), with the datasheet's stack.
TEST_F(Run, ExactModelRunsThroughUnassignedOpcodes) {
    put(0x0200, {0x08, 0xCB, 0x10, 0x02});  // 08 / JMP 0210
    put(0x0210, {0x31, 0x00, 0x30,          // LXI SP,3000
                 0xDD, 0x20, 0x02,          // CALL 0220
                 0x76});                    // HLT
    put(0x0220, {0xD9});                    // RET
    s.PC = 0x0200;
    FastRun r = run(CpuModel::exact);
    EXPECT_EQ(r.end, RunEnd::stayed);
    EXPECT_EQ(r.instructions, 6u);
    EXPECT_EQ(s.PC, 0x0216);
    EXPECT_EQ(s.SP, 0x3000);
    EXPECT_EQ(s.cycle_count, 4u + 10 + 10 + 17 + 10 + 7);
    EXPECT_EQ(read_byte(m, 0x2FFE), 0x16);
    EXPECT_EQ(read_byte(m, 0x2FFF), 0x02);

    s.PC = 0x0200, s.cycle_count = 0;
    r = run(CpuModel::kit);
    EXPECT_EQ(r.instructions, 1u);
    EXPECT_EQ(s.PC, 0x0200);
    EXPECT_EQ(s.cycle_count, 0u);
}

// PCHL in the exact model clears the stray bits an editor left in F.
TEST_F(Run, ExactModelPchlFirstNormalisesF) {
    put(0x0100, {0xE9});
    put(0x0200, {0x76});
    s.PC = 0x0100;
    s.H = 0x02, s.L = 0x00;
    s.F = 0xFF;
    const FastRun r = run(CpuModel::exact);
    EXPECT_EQ(r.instructions, 2u);
    EXPECT_EQ(s.F, 0xD7);
    EXPECT_EQ(s.last_opcode, 0x76);
}

TEST_F(Run, StartsOnAMarkAndStopsAtTheNext) {
    // 0100: NOP x4, 0104: HLT; marks at 0100 (start) and 0103.
    put(0x0100, {0x00, 0x00, 0x00, 0x00, 0x76});
    s.PC = 0x0100;
    run_marks_add(marks, 0x0100, 1);
    run_marks_add(marks, 0x0103, 1);
    FastRun r = run(CpuModel::kit);
    EXPECT_EQ(r.end, RunEnd::marked);
    EXPECT_EQ(r.instructions, 3u);
    EXPECT_EQ(s.PC, 0x0103);
    EXPECT_EQ(s.cycle_count, 12u);
    r = run(CpuModel::kit);  // on a mark again: it executes and goes on to HLT
    EXPECT_EQ(r.end, RunEnd::stayed);
    EXPECT_EQ(s.PC, 0x0104);
}

// The count ends an endless loop exactly, and a stay or a mark reached by
// the last instruction counted wins over the count.
TEST_F(Run, CountEndsTheRunExactly) {
    put(0x0000, {0x3C, 0xC3, 0x00, 0x00});  // INR A / JMP 0
    for (uint32_t count : {1u, 2u, 7u, 100001u}) {
        s = MachineState{};
        const FastRun r = run(CpuModel::kit, count);
        EXPECT_EQ(r.end, RunEnd::counted);
        EXPECT_EQ(r.instructions, count);
        EXPECT_EQ(s.cycle_count, (count / 2) * 15 + (count % 2) * 5);
        EXPECT_EQ(s.A, static_cast<uint8_t>((count + 1) / 2));
    }
    put(0x0200, {0x00, 0x76});
    s.PC = 0x0200;
    run_marks_add(marks, 0x0201, 1);
    EXPECT_EQ(run(CpuModel::kit, 1).end, RunEnd::marked);
    EXPECT_EQ(run(CpuModel::kit, 1).end, RunEnd::stayed);
}

TEST_F(Run, StrayFlagBitsAndPchlFirst) {
    // PCHL keeps the stray bits; the NOP after it clears them.
    put(0x0100, {0xE9});
    put(0x0200, {0x00, 0x76});
    s.PC = 0x0100;
    s.H = 0x02, s.L = 0x00;
    s.F = 0xFF;
    const FastRun r = run(CpuModel::kit);
    EXPECT_EQ(r.instructions, 3u);
    EXPECT_EQ(s.F, 0xD7);
    EXPECT_EQ(s.PC, 0x0201);
}

TEST_F(Run, PopPswIsNormalisedInTheLoop) {
    // LXI SP,0300 / POP PSW / HLT with FFh, 12h at 0300.
    put(0x0100, {0x31, 0x00, 0x03, 0xF1, 0x76});
    put(0x0300, {0xFF, 0x12});
    s.PC = 0x0100;
    run(CpuModel::kit);
    EXPECT_EQ(s.F, 0xD7);
    EXPECT_EQ(s.A, 0x12);
}

TEST(RunWithoutMemory, EveryFetchIsRst7) {
    for (const CpuModel model : {CpuModel::kit, CpuModel::exact}) {
        MachineState s;
        EmulatedMemory none;
        RunMarks marks;
        run_marks_clear(marks);
        s.PC = 0x1234;
        const FastRun r = fast_run(s, none, marks, 1000, model);
        EXPECT_EQ(r.instructions, 2u);  // RST 7 to 0038, then RST 7 at 0038 stays
        EXPECT_EQ(s.PC, 0x0038);
        EXPECT_EQ(s.SP, model == CpuModel::exact ? 0xFFFC : 0x0000);  // the pushes are lost
    }
}

TEST(BreakpointMap, HoldsExactlyTheAddressesSetAndMarksThem) {
    BreakpointMap map;
    std::memset(&map, 0xFF, sizeof map);
    breakpoint_map_clear(map);
    const uint16_t held[] = {0x0000, 0x003F, 0x0040, 0xFFFF, 0x8001};
    for (uint16_t a : held) breakpoint_map_set(map, a, true);
    breakpoint_map_set(map, 0x0040, false);  // removed again
    breakpoint_map_set(map, 0x0041, false);  // never set: stays clear
    static RunMarks marks;
    std::memset(&marks, 0xFF, sizeof marks);
    run_marks_clear(marks);
    run_marks_add(marks, 0x8001, 2);
    run_marks_add(marks, map, 1);
    for (unsigned a = 0; a < 65536; ++a) {
        const bool expected = a == 0x0000 || a == 0x003F || a == 0xFFFF || a == 0x8001;
        EXPECT_EQ(breakpoint_map_test(map, static_cast<uint16_t>(a)), expected) << a;
        EXPECT_EQ(marks.at[a], a == 0x8001 ? 3 : expected ? 1 : 0) << a;
    }
}

TEST(ThrottledPollTest, FirstCallAsksThenCountsCalls) {
    int asked = 0;
    ThrottledPoll poll([&asked] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(poll());
    EXPECT_EQ(asked, 1);
    for (int i = 0; i < 999; ++i) poll();
    EXPECT_LE(asked, 2);  // well under 2 ms have passed
}

// The threaded loop against the one-instruction executor: the run on (s, a)
// goes until PC stays, reaches one of the marks or the count; the executor
// then runs from the same state on b (a copy of a) under the same stop
// rules, and both must agree on every register, the counts and the whole
// memory.
void expect_run_as_executor(MachineState& s, EmulatedMemory& a, EmulatedMemory& b, RunMarks& marks, uint32_t count,
                            CpuModel model) {
    MachineState t = s;
    const FastRun r = fast_run(s, a, marks, count, model);
    const FastRun stepped = stepped_run(t, b, marks, count, model);
    ASSERT_EQ(r.instructions, stepped.instructions);
    ASSERT_EQ(r.end, stepped.end);
    for (auto [x, y] : {std::pair{s.A, t.A},
                        {s.B, t.B},
                        {s.C, t.C},
                        {s.D, t.D},
                        {s.E, t.E},
                        {s.H, t.H},
                        {s.L, t.L},
                        {s.F, t.F},
                        {s.last_opcode, t.last_opcode},
                        {s.port_80, t.port_80},
                        {s.port_81, t.port_81},
                        {s.port_83, t.port_83}})
        ASSERT_EQ(x, y);
    ASSERT_EQ(s.PC, t.PC);
    ASSERT_EQ(s.SP, t.SP);
    ASSERT_EQ(s.cycle_count, t.cycle_count);
    ASSERT_EQ(std::memcmp(a.low_block, b.low_block, kBlockSize), 0);
    ASSERT_EQ(std::memcmp(a.high_block, b.high_block, kBlockSize), 0);
}

void copy_memory(EmulatedMemory& to, const EmulatedMemory& from) {
    std::memcpy(to.low_block, from.low_block, kBlockSize);
    std::memcpy(to.high_block, from.high_block, kBlockSize);
}

// On random code, in each model.
class RunAgainstExecutor : public testing::TestWithParam<CpuModel> {};

TEST_P(RunAgainstExecutor, RandomPrograms) {
    const CpuModel model = GetParam();
    std::mt19937 rng(8080);
    EmulatedMemory a, b;
    memory_create(a);
    memory_create(b);
    const int rounds = 2000;
    static RunMarks marks;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        MachineState s;
        for (unsigned i = 0; i < 65536; i += 4) {
            const uint32_t v = rng();
            for (unsigned k = 0; k < 4; ++k) write_byte(a, static_cast<uint16_t>(i + k), v >> (8 * k));
        }
        copy_memory(b, a);
        s.A = rng(), s.B = rng(), s.C = rng(), s.D = rng(), s.E = rng(), s.H = rng(), s.L = rng();
        s.F = round % 7 == 0 ? rng() : (rng() & flag::keep) | flag::set;
        s.PC = rng(), s.SP = rng();
        s.port_80 = rng(), s.port_81 = rng(), s.port_83 = round % 2 ? 0x90 : 0x89;
        s.last_opcode = 0x80;
        run_marks_clear(marks);
        // Every third round without marks: the loop that does not test them.
        for (int i = 0; i < (round % 3 == 0 ? 0 : 5); ++i) run_marks_add(marks, static_cast<uint16_t>(rng()), 1);
        expect_run_as_executor(s, a, b, marks, 1 + rng() % 200000, model);
        if (HasFatalFailure()) break;
    }
    memory_destroy(a);
    memory_destroy(b);
}

// Every opcode as the first instruction on a marked address runs (and the
// run stops at the next mark, here on the way back), in a short run and in
// one long enough for the browser's loop to work on its flat copies.
TEST_P(RunAgainstExecutor, EveryOpcodeFirstOnAMark) {
    const CpuModel model = GetParam();
    EmulatedMemory a, b;
    memory_create(a);
    memory_create(b);
    static RunMarks marks;
    for (int op = 0; op < 256; ++op) {
        for (const uint32_t count : {3u, 1u << 17}) {
            SCOPED_TRACE(testing::Message() << "opcode " << op << ", count " << count);
            std::memset(a.low_block, 0, kBlockSize);
            std::memset(a.high_block, 0, kBlockSize);
            // op 00h 02h at 0100h (a jump goes to 0200h, and through the
            // zeros back to 0000h); JMP 0100h at 0000h, the restarts' 0008h
            // ... 0038h and past the operands; SP at 8000h.
            for (uint16_t at : {0x0000, 0x0008, 0x0010, 0x0018, 0x0020, 0x0028, 0x0030, 0x0038, 0x0103})
                for (uint8_t byte : {uint8_t{0xC3}, uint8_t{0x00}, uint8_t{0x01}}) write_byte(a, at++, byte);
            write_byte(a, 0x0100, static_cast<unsigned>(op));
            write_byte(a, 0x0101, 0x00);
            write_byte(a, 0x0102, 0x02);
            copy_memory(b, a);
            MachineState s;
            s.PC = 0x0100, s.SP = 0x8000, s.A = 0x19, s.H = 0x01, s.L = 0x03;
            s.last_opcode = 0x80;
            run_marks_clear(marks);
            run_marks_add(marks, 0x0100, 1);
            expect_run_as_executor(s, a, b, marks, count, model);
            if (HasFatalFailure()) break;
        }
    }
    memory_destroy(a);
    memory_destroy(b);
}

INSTANTIATE_TEST_SUITE_P(BothModels, RunAgainstExecutor, testing::Values(CpuModel::kit, CpuModel::exact),
                         [](const testing::TestParamInfo<CpuModel>& p) {
                             return p.param == CpuModel::exact ? "exact" : "kit";
                         });

}  // namespace
