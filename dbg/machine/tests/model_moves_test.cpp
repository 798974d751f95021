// The debugger model's own run modes, on the model alone: step over, run to
// an address, until return, the real-time run and the back trace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/model_run.h"

namespace {

void put(DebuggerModel& m, uint16_t at, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) write_byte(m.memory, at++, b);
}

void place(DebuggerModel& m, uint16_t at, const std::vector<uint8_t>& program) {
    put(m, at, program);
    m.state.PC = at;
    m.code.top_line = m.code.start_point = at;
}

const auto no_key = [] { return false; };
void sleep_until(std::chrono::steady_clock::time_point t) { std::this_thread::sleep_until(t); }

// 0100 CALL 0200 / 0103 NOP / 0104 HLT; 0200 NOP / 0201 NOP / 0202 RET.
void call_program(DebuggerModel& m) {
    place(m, 0x0100, {0xCD, 0x00, 0x02, 0x00, 0x76});
    put(m, 0x0200, {0x00, 0x00, 0xC9});
    m.state.SP = 0x1000;
}

TEST(ModelStepOver, RunsTheCallAndStopsAfterIt) {
    DebuggerModel m;
    call_program(m);
    const RunReport r = model_step_over(m, no_key);
    EXPECT_EQ(r.reason, StopReason::returned);
    EXPECT_EQ(r.instructions, 4u);
    EXPECT_EQ(m.state.PC, 0x0103);
    EXPECT_EQ(m.state.SP, 0x1000);
    EXPECT_EQ(history_size(m.history), 1u);  // one entry for the whole call
}

TEST(ModelStepOver, BreakpointInsideStopsFirstAndTheListStaysAsItWas) {
    DebuggerModel m;
    call_program(m);
    m.toggle_breakpoint(0x0201);
    const RunReport r = model_step_over(m, no_key);
    EXPECT_EQ(r.reason, StopReason::breakpoint);
    EXPECT_EQ(m.state.PC, 0x0201);
    ASSERT_EQ(m.breakpoints().count, 1);
    EXPECT_EQ(m.breakpoints().addresses[0], 0x0201);
    EXPECT_FALSE(m.breakpoint_at(0x0103));
}

TEST(ModelStepOver, ARecursiveCallStopsOnlyAtItsOwnReturn) {
    // 0200 DCR B / 0201 RZ / 0202 CALL 0200 / 0205 NOP / 0206 RET, entered
    // with B = 2 and stepped over at 0202: the deeper call returns to 0205
    // first, with SP two bytes lower.
    DebuggerModel m;
    place(m, 0x0202, {0xCD, 0x00, 0x02, 0x00, 0xC9});
    put(m, 0x0200, {0x05, 0xC8});
    m.state.B = 2;
    m.state.SP = 0x0FFE;
    const RunReport r = model_step_over(m, no_key);
    EXPECT_EQ(r.reason, StopReason::returned);
    EXPECT_EQ(m.state.PC, 0x0205);
    EXPECT_EQ(m.state.SP, 0x0FFE);
    EXPECT_EQ(m.state.B, 0);
    EXPECT_EQ(r.instructions, 8u);  // CALL DCR RZ CALL DCR RZ NOP RET
}

TEST(ModelStepOver, OnAnythingButATakenCallItIsOneStep) {
    struct Case {
        const char* name;
        std::vector<uint8_t> program;
        uint8_t flags;
        uint16_t pc_after;
    };
    const Case cases[] = {
        {"RST in the kit's model jumps", {0xCF}, 0x02, 0x0008},
        {"CNZ not taken", {0xC4, 0x00, 0x02}, 0x42, 0x0103},
        {"NOP", {0x00}, 0x02, 0x0101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebuggerModel m;
        place(m, 0x0100, c.program);
        m.state.F = c.flags;
        const RunReport r = model_step_over(m, no_key);
        EXPECT_EQ(r.reason, StopReason::stepped);
        EXPECT_EQ(r.instructions, 1u);
        EXPECT_EQ(m.state.PC, c.pc_after);
    }
}

TEST(ModelRunTo, StopsOnTheLineOrAnEarlierBreakpoint) {
    // NOP ×4 / HLT at 0100; run to 0103.
    for (bool earlier : {false, true}) {
        DebuggerModel m;
        place(m, 0x0100, {0x00, 0x00, 0x00, 0x00, 0x76});
        if (earlier) m.toggle_breakpoint(0x0101);
        const RunReport r = model_run_to(m, 0x0103, no_key);
        EXPECT_EQ(r.reason, earlier ? StopReason::breakpoint : StopReason::line_reached);
        EXPECT_EQ(m.state.PC, earlier ? 0x0101 : 0x0103);
        EXPECT_EQ(m.code.top_line, m.state.PC);
        EXPECT_EQ(m.breakpoints().count, earlier ? 1 : 0);
        EXPECT_FALSE(m.breakpoint_at(0x0103));
    }
}

TEST(ModelUntilReturn, ANestedCallDoesNotStopIt) {
    // 0100 CALL 0200 / 0103 HLT; 0200 CALL 0300 / 0203 NOP / 0204 RET;
    // 0300 NOP / 0301 RET. Stepped into 0200, then until return.
    DebuggerModel m;
    place(m, 0x0100, {0xCD, 0x00, 0x02, 0x76});
    put(m, 0x0200, {0xCD, 0x00, 0x03, 0x00, 0xC9});
    put(m, 0x0300, {0x00, 0xC9});
    m.state.SP = 0x1000;
    model_step(m);
    ASSERT_EQ(m.state.PC, 0x0200);
    const RunReport r = model_run_until_return(m, no_key);
    EXPECT_EQ(r.reason, StopReason::returned);
    EXPECT_EQ(r.instructions, 5u);
    EXPECT_EQ(m.state.PC, 0x0103);
    EXPECT_EQ(m.state.SP, 0x1000);
}

TEST(ModelUntilReturn, AStackAtTheTopOfMemoryWraps) {
    // SP 0000h: the call pushes to FFFEh, and the return brings it back to 0.
    DebuggerModel m;
    call_program(m);
    m.state.SP = 0x0000;
    model_step(m);
    ASSERT_EQ(m.state.SP, 0xFFFE);
    EXPECT_EQ(model_run_until_return(m, no_key).reason, StopReason::returned);
    EXPECT_EQ(m.state.PC, 0x0103);
}

TEST(ModelRealTime, PacedByTheCycleCounter) {
    // LXI D,n / DCX D / MOV A,D / ORA E / JNZ: 24 cycles a turn, then HLT;
    // 150 000 cycles at 1 MHz: three frames of 50 ms before the HLT.
    DebuggerModel m;
    const uint16_t turns = 150000 / 24;
    place(m, 0x0100, {0x11, turns & 0xFF, turns >> 8, 0x1B, 0x7A, 0xB3, 0xC2, 0x03, 0x01, 0x76});
    m.trace.real_time_khz = 1000;
    int frames = 0;
    const auto frame = [&frames] { ++frames; };
    const auto start = std::chrono::steady_clock::now();
    const RunReport r = model_run_real_time(m, no_key, frame, sleep_until);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(r.reason, StopReason::stayed);
    EXPECT_EQ(m.state.PC, 0x0109);
    EXPECT_GE(ms.count(), 140);
    EXPECT_LT(ms.count(), 1000);
    EXPECT_EQ(frames, 3);
}

TEST(ModelRealTime, AKeyStopsIt) {
    DebuggerModel m;
    place(m, 0x0100, {0x00, 0xC3, 0x00, 0x01});
    const auto key = [] { return true; };
    const RunReport r = model_run_real_time(
        m, key, [] {}, sleep_until);
    EXPECT_EQ(r.reason, StopReason::key);
    EXPECT_EQ(history_size(m.history), 1u);
}

// ---- back trace --------------------------------------------------------------

std::vector<uint8_t> memory_copy(const DebuggerModel& m) {
    std::vector<uint8_t> out(0x10000);
    for (unsigned a = 0; a < 0x10000; ++a) out[a] = read_byte(m.memory, static_cast<uint16_t>(a));
    return out;
}

TEST(BackTrace, UndoesAStoreAndAPushStepByStep) {
    // MVI A,5 / STA 2000 / LXI SP,1000 / PUSH PSW / HLT
    DebuggerModel m;
    place(m, 0x0100, {0x3E, 0x05, 0x32, 0x00, 0x20, 0x31, 0x00, 0x10, 0xF5, 0x76});
    put(m, 0x2000, {0xEE});
    put(m, 0x0FFE, {0x11, 0x22});
    std::vector<MachineState> states;
    for (int i = 0; i < 4; ++i) {
        states.push_back(m.state);
        model_step(m);
    }
    ASSERT_EQ(read_byte(m.memory, 0x2000), 0x05);
    ASSERT_EQ(read_byte(m.memory, 0x0FFF), 0x05);
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(model_step_back(m));
        EXPECT_EQ(m.state, states[i]) << i;
        EXPECT_EQ(m.code.top_line, m.state.PC == 0x0100 ? 0x0100 : m.code.top_line);
    }
    EXPECT_EQ(read_byte(m.memory, 0x2000), 0xEE);
    EXPECT_EQ(read_byte(m.memory, 0x0FFE), 0x11);
    EXPECT_EQ(read_byte(m.memory, 0x0FFF), 0x22);
    EXPECT_FALSE(model_step_back(m));  // past the start of the history
    EXPECT_EQ(m.state, states[0]);
}

TEST(BackTrace, AFullSpeedRunIsOneEntry) {
    // Fills 2000h-20FFh with 00..FF by a loop, then HLT.
    // LXI H,2000 / MVI B,0 / l: MOV M,B / INX H / INR B / JNZ l / HLT
    DebuggerModel m;
    place(m, 0x0100, {0x21, 0x00, 0x20, 0x06, 0x00, 0x70, 0x23, 0x04, 0xC2, 0x05, 0x01, 0x76});
    for (unsigned a = 0x2000; a < 0x2100; ++a) put(m, static_cast<uint16_t>(a), {0xCC});
    model_step(m);  // LXI: one step entry before the run
    const MachineState start = m.state;
    const std::vector<uint8_t> memory_before = memory_copy(m);
    const RunReport r = model_run(m, no_key);
    ASSERT_EQ(r.reason, StopReason::stayed);
    ASSERT_EQ(read_byte(m.memory, 0x20FF), 0xFF);
    EXPECT_EQ(history_size(m.history), 2u);
    ASSERT_TRUE(model_step_back(m));
    EXPECT_EQ(m.state, start);
    EXPECT_EQ(memory_copy(m), memory_before);
    ASSERT_TRUE(model_step_back(m));
    EXPECT_EQ(m.state.PC, 0x0100);
    EXPECT_FALSE(model_step_back(m));
}

TEST(BackTrace, TenThousandStepsBackAndNoFurther) {
    // l: INR M / INX H / JMP l from HL = 3000h, memory changed at every turn.
    DebuggerModel m;
    place(m, 0x0100, {0x34, 0x23, 0xC3, 0x00, 0x01});
    m.state.H = 0x30;
    const MachineState start = m.state;
    const std::vector<uint8_t> memory_before = memory_copy(m);
    for (int i = 0; i < 10000; ++i) model_step(m);
    EXPECT_EQ(history_size(m.history), 10000u);
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(model_step_back(m)) << i;
    EXPECT_FALSE(model_step_back(m));
    EXPECT_EQ(m.state, start);
    EXPECT_EQ(memory_copy(m), memory_before);
}

TEST(BackTrace, EveryTracedInstructionIsAnEntry) {
    DebuggerModel m;
    place(m, 0x0100, {0x00, 0x00, 0x00, 0x76});
    model_trace(m, no_key, [] {});
    EXPECT_EQ(history_size(m.history), 4u);
    history_clear(m.history);
    EXPECT_FALSE(model_step_back(m));
}

}  // namespace
