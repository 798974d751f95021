// The debugger model's own run modes, on the model alone: step over, run to
// an address, until return, the real-time run, the back trace, the symbol
// file and the labels the code window lists.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/model_run.h"
#include "dbg/windows/code_text.h"
#include "dbg/windows/symbol_text.h"
#include "emu/executor.h"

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

TEST(CallRule, CallsByModelAndConditions) {
    for (unsigned op = 0; op < 256; ++op) {
        const auto o = static_cast<uint8_t>(op);
        const bool call = op == 0xCD || (op & 0xC7) == 0xC4;
        EXPECT_EQ(is_call(o, CpuModel::kit), call) << op;
        EXPECT_EQ(is_call(o, CpuModel::exact), call || (op & 0xC7) == 0xC7 || op == 0xDD || op == 0xED || op == 0xFD)
            << op;
    }
    // CNZ CZ CNC CC CPO CPE CP CM against Z, C, P and S set one at a time.
    const uint8_t ccc[8] = {0xC4, 0xCC, 0xD4, 0xDC, 0xE4, 0xEC, 0xF4, 0xFC};
    const uint8_t bit[8] = {0x40, 0x40, 0x01, 0x01, 0x04, 0x04, 0x80, 0x80};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(call_taken(ccc[k], bit[k]), (k & 1) == 1) << k;
        EXPECT_EQ(call_taken(ccc[k], 0), (k & 1) == 0) << k;
    }
    EXPECT_TRUE(call_taken(0xCD, 0));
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

bool same_state(const MachineState& a, const MachineState& b) {
    return a.A == b.A && a.B == b.B && a.C == b.C && a.D == b.D && a.E == b.E && a.H == b.H && a.L == b.L &&
           a.F == b.F && a.PC == b.PC && a.SP == b.SP && a.port_80 == b.port_80 && a.port_81 == b.port_81 &&
           a.port_83 == b.port_83 && a.cycle_count == b.cycle_count && a.last_opcode == b.last_opcode;
}

std::vector<uint8_t> memory_copy(const DebuggerModel& m) {
    std::vector<uint8_t> out(0x10000);
    for (unsigned a = 0; a < 0x10000; ++a) out[a] = read_byte(m.memory, static_cast<uint16_t>(a));
    return out;
}

TEST(BackTrace, WriteTargetsCoverEveryByteAnOpcodeWrites) {
    // Every opcode from a state whose pairs and operand point at distinct
    // places: memory may change only at the addresses foretold.
    for (unsigned op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        DebuggerModel m;
        put(m, 0x4000, {static_cast<uint8_t>(op), 0x34, 0x12});
        m.state.PC = 0x4000;
        m.state.B = 0x20, m.state.C = 0x01, m.state.D = 0x30, m.state.E = 0x02;
        m.state.H = 0x50, m.state.L = 0x03, m.state.SP = 0x6000, m.state.A = 0xA5;
        m.state.F = 0x02;  // conditions NZ NC PO P hold
        for (uint16_t a : {0x2001, 0x3002, 0x5003, 0x1234, 0x1235, 0x5FFF, 0x5FFE, 0x6000, 0x6001}) put(m, a, {0x77});
        const std::vector<uint8_t> before = memory_copy(m);
        uint16_t targets[2];
        const int n = history_write_targets(m.state, m.memory, targets);
        execute_instruction(m.state, m.memory);
        const std::vector<uint8_t> after = memory_copy(m);
        for (unsigned a = 0; a < 0x10000; ++a)
            if (before[a] != after[a]) { EXPECT_TRUE((n > 0 && targets[0] == a) || (n > 1 && targets[1] == a)) << a; }
    }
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
        EXPECT_TRUE(same_state(m.state, states[i])) << i;
        EXPECT_EQ(m.code.top_line, m.state.PC == 0x0100 ? 0x0100 : m.code.top_line);
    }
    EXPECT_EQ(read_byte(m.memory, 0x2000), 0xEE);
    EXPECT_EQ(read_byte(m.memory, 0x0FFE), 0x11);
    EXPECT_EQ(read_byte(m.memory, 0x0FFF), 0x22);
    EXPECT_FALSE(model_step_back(m));  // past the start of the history
    EXPECT_TRUE(same_state(m.state, states[0]));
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
    EXPECT_TRUE(same_state(m.state, start));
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
    EXPECT_TRUE(same_state(m.state, start));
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

// ---- symbols and labels --------------------------------------------------------

TEST(SymbolFile, ParsesTheRecordsAndRejectsTheMalformed) {
    const std::optional<SymbolTable> t =
        parse_symbol_file("ORG 0100\r\nSTART 0103\nLABEL 0103 LOOP\nLABEL 0103 Again\nEQU 0080 PORT\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->org, 0x0100);
    EXPECT_EQ(t->start, 0x0103);
    ASSERT_EQ(t->labels.size(), 2u);
    EXPECT_EQ(t->labels[1].name, "Again");
    ASSERT_EQ(t->constants.size(), 1u);
    EXPECT_EQ(label_at(*t, 0x0103)->name, "LOOP");
    EXPECT_EQ(label_at(*t, 0x0080), nullptr);  // EQU is no address
    EXPECT_EQ(label_named(*t, "again")->value, 0x0103);
    EXPECT_EQ(label_named(*t, "PORT"), nullptr);
    const char* const bad[] = {
        "LABEL 0103 LOOP\n",           // no ORG
        "",                            // no ORG either
        "ORG 100\n",                   // three digits
        "ORG 01a0\n",                  // lowercase
        "ORG  0100\n",                 // two blanks
        "ORG 0100\nLABEL 0103\n",      // no name
        "ORG 0100\nLABEL 0103 A B\n",  // a blank in the name
        "ORG 0100\nSYMBOL 0103 X\n",   // unknown record
        "ORG 0100\n\nLABEL 0103 X\n",  // an empty line
        "ORG 0100 X\n",                // a name after ORG
    };
    for (const char* text : bad) EXPECT_FALSE(parse_symbol_file(text)) << text;
}

TEST(CodeText, LabelsChosenForAddressOperands) {
    DebuggerModel m;
    m.symbols = *parse_symbol_file(
        "ORG 0100\nLABEL 0200 PRINT\nLABEL 0200 SECOND\nLABEL 0300 AVERYLONGLABELNAME\nEQU 0005 FIVE\n");
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{0xCD, 0x00, 0x02}, "CALL PRINT"},                                        // first of two at 0200
        {{0x21, 0x00, 0x02}, "LXI  H, PRINT"}, {{0xC2, 0x00, 0x03}, "JNZ  0300"},  // too long for the line
        {{0xC3, 0x00, 0x04}, "JMP  0400"},                                         // no label there
        {{0x3E, 0x05}, "MVI  A, 05"},                                              // a byte is no address
        {{0x01, 0x05, 0x00}, "LXI  B, 0005"},                                      // EQU is not shown
    };
    for (const Case& c : cases) {
        put(m, 0x0100, c.bytes);
        EXPECT_EQ(code_text(m, 0x0100, 17).text, c.text);
    }
    put(m, 0x0100, {0xCD, 0x00, 0x02});
    m.show_labels = false;
    EXPECT_EQ(code_text(m, 0x0100, 17).text, "CALL 0200");
    EXPECT_EQ(code_text(m, 0x0100, 17).next, 0x0103);
}

}  // namespace
