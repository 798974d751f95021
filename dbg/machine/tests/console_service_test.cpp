// The CP/M console in the debugger's moves: output into the console, a run
// that stops while the program waits for input and goes on once it is
// typed, the end at JMP 0, the stop at an empty 0005h with the console off,
// and the back trace taking output and input back.
#include "dbg/machine/console_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/machine/cpm_console.h"
#include "dbg/machine/model_run.h"

namespace {

const auto no_key = [] { return false; };
const auto nothing = [] {};

// 0100 LXI D,0120 / MVI C,9 / CALL 5     "Name? "
// 0108 LXI D,0130 / MVI C,10 / CALL 5    the line into 0130h (size 8)
// 0110 LXI D,0127 / MVI C,9 / CALL 5     "Hi!"
// 0118 JMP 0
const std::vector<uint8_t> kProgram = {
    0x11, 0x20, 0x01, 0x0E, 0x09, 0xCD, 0x05, 0x00, 0x11, 0x30, 0x01, 0x0E, 0x0A, 0xCD, 0x05, 0x00, 0x11,
    0x27, 0x01, 0x0E, 0x09, 0xCD, 0x05, 0x00, 0xC3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'N',  'a',
    'm',  'e',  '?',  ' ',  '$',  'H',  'i',  '!',  '$',  0x00, 0x00, 0x00, 0x00, 0x00, 0x08,
};

// The program as a .com load leaves it, the console on.
void load(DebuggerModel& m, CpuModel cpu) {
    m.cpu = cpu;
    cpm_console_install(m.memory);
    uint16_t at = 0x0100;
    for (uint8_t b : kProgram) write_byte(m.memory, at++, b);
    m.state.PC = 0x0100;
    m.state.SP = kCpmMemoryTop;
    m.console.enabled = true;
}

TEST(ConsoleMoves, RunWaitsForTheLineThenEndsAtJmp0InBothModels) {
    for (CpuModel cpu : {CpuModel::kit, CpuModel::exact}) {
        SCOPED_TRACE(cpu == CpuModel::kit ? "kit" : "exact");
        DebuggerModel m;
        load(m, cpu);
        RunReport r = model_run(m, no_key);
        EXPECT_EQ(r.reason, StopReason::input_wanted);
        EXPECT_EQ(m.state.PC, kCpmEntry);
        EXPECT_EQ(m.state.C, 10);
        EXPECT_EQ(m.console.output, "Name? ");
        EXPECT_TRUE(console_call_waits(m));
        EXPECT_TRUE(console_wanted(m).line);
        EXPECT_EQ(console_wanted(m).length, 8);
        // Asked again with nothing typed, it waits at once and adds no history.
        const size_t entries = history_size(m.history);
        EXPECT_EQ(model_run(m, no_key).reason, StopReason::input_wanted);
        EXPECT_EQ(history_size(m.history), entries);

        m.console.input = "Bob\r";
        r = model_run(m, no_key);
        EXPECT_EQ(r.reason, StopReason::program_ended);
        EXPECT_EQ(m.state.PC, kCpmWarmBoot);
        EXPECT_EQ(m.console.output, "Name? Bob\r\nHi!");
        EXPECT_EQ(m.console.consumed, 4u);
        EXPECT_EQ(read_byte(m.memory, 0x0131), 3);
        EXPECT_EQ(read_byte(m.memory, 0x0132), 'B');
        EXPECT_EQ(read_byte(m.memory, 0x0134), 'b');
    }
}

TEST(ConsoleMoves, TraceAndStepsServeTheCallAsOneInstructionAndStepBackUndoesIt) {
    DebuggerModel m;
    load(m, CpuModel::kit);
    m.console.input = "Al\r";
    // Three steps to the first call's entry, one for the call itself.
    for (int i = 0; i < 3; ++i) model_step(m);
    ASSERT_EQ(m.state.PC, kCpmEntry);
    EXPECT_EQ(model_step(m).reason, StopReason::stepped);
    EXPECT_EQ(m.state.PC, 0x0108);
    EXPECT_EQ(m.console.output, "Name? ");
    // The line: its bytes, the echo and the input read, then undone.
    for (int i = 0; i < 3; ++i) model_step(m);
    ASSERT_EQ(m.state.PC, kCpmEntry);
    model_step(m);
    EXPECT_EQ(m.console.output, "Name? Al\r\n");
    EXPECT_EQ(read_byte(m.memory, 0x0131), 2);
    ASSERT_TRUE(model_step_back(m));
    EXPECT_EQ(m.state.PC, kCpmEntry);
    EXPECT_EQ(m.console.output, "Name? ");
    EXPECT_EQ(m.console.consumed, 0u);
    EXPECT_EQ(read_byte(m.memory, 0x0131), 0);
    EXPECT_EQ(read_byte(m.memory, 0x0132), 0);
    // A trace from the call on serves it first, then runs to the end.
    const RunReport r = model_trace(m, no_key, nothing);
    EXPECT_EQ(r.reason, StopReason::program_ended);
    EXPECT_EQ(m.console.output, "Name? Al\r\nHi!");
    // A whole run undone: the output it wrote goes with it.
    m.console.output.clear();
    m.console.consumed = 0;
    history_clear(m.history);
    load(m, CpuModel::kit);
    model_run(m, no_key);
    ASSERT_TRUE(model_step_back(m));
    EXPECT_EQ(m.console.output, "");
    EXPECT_EQ(m.state.PC, 0x0100);
}

TEST(ConsoleMoves, OffStopsAtAnEmpty0005ButNotInAProgramLyingThere) {
    DebuggerModel m;
    // 0100 CALL 5 into empty memory.
    write_byte(m.memory, 0x0100, 0xCD);
    write_byte(m.memory, 0x0101, 0x05);
    m.state.PC = 0x0100;
    m.state.SP = 0x1000;
    EXPECT_TRUE(cpm_entry_unused(m.memory));
    EXPECT_EQ(model_run(m, no_key).reason, StopReason::program_ended);
    EXPECT_EQ(m.state.PC, kCpmEntry);
    // The console's own entry is unused too; a program's byte there is not.
    cpm_console_install(m.memory);
    EXPECT_TRUE(cpm_entry_unused(m.memory));
    // 0000 NOP ... 0005 INR A / 0006 HLT: a program at ORG 0 runs through.
    DebuggerModel p;
    write_byte(p.memory, 0x0005, 0x3C);
    write_byte(p.memory, 0x0006, 0x76);
    EXPECT_FALSE(cpm_entry_unused(p.memory));
    EXPECT_EQ(model_run(p, no_key).reason, StopReason::stayed);
    EXPECT_EQ(p.state.A, 1);
}

TEST(ConsoleMoves, CharacterInputAndTheStatusFunctions) {
    struct Case {
        uint8_t c, e;
        std::string typed;
        uint8_t a;
        std::string output;
    };
    const Case cases[] = {
        {1, 0x00, "x", 'x', "x"},   // read with echo
        {11, 0x00, "x", 0xFF, ""},  // a character waits
        {11, 0x00, "", 0x00, ""},   // none
        {6, 0xFF, "y", 'y', ""},    // direct input, no echo
        {6, 0xFF, "", 0x00, ""},    // nothing typed: 0, no wait
        {6, 0xFE, "z", 0xFF, ""},   // status
        {6, 'Q', "", 0x00, "Q"},    // direct output
        {2, 'R', "", 0x00, "R"},    // output
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.c));
        DebuggerModel m;
        cpm_console_install(m.memory);
        m.console.enabled = true;
        m.console.input = c.typed;
        // 0100 CALL 5 / 0103 HLT
        write_byte(m.memory, 0x0100, 0xCD);
        write_byte(m.memory, 0x0101, 0x05);
        write_byte(m.memory, 0x0103, 0x76);
        m.state.PC = 0x0100;
        m.state.SP = 0x1000;
        m.state.C = c.c;
        m.state.E = c.e;
        m.cpu = CpuModel::exact;
        EXPECT_EQ(model_run(m, no_key).reason, StopReason::stayed);
        EXPECT_EQ(m.state.PC, 0x0103);
        EXPECT_EQ(m.state.A, c.a);
        EXPECT_EQ(m.console.output, c.output);
    }
}

}  // namespace

namespace {

TEST(ConsoleMoves, OutputStopsGrowingAtItsCap) {
    DebuggerModel m;
    cpm_console_install(m.memory);
    m.console.enabled = true;
    m.console.output.assign(kConsoleOutputMax - 1, '.');
    // 0100 MVI C,2 / MVI E,'a' / CALL 5 / CALL 5 / HLT
    const uint8_t program[] = {0x0E, 0x02, 0x1E, 'a', 0xCD, 0x05, 0x00, 0xCD, 0x05, 0x00, 0x76};
    for (size_t i = 0; i < sizeof program; ++i) write_byte(m.memory, static_cast<uint16_t>(0x0100 + i), program[i]);
    m.state.PC = 0x0100;
    m.state.SP = 0x1000;
    m.cpu = CpuModel::exact;
    EXPECT_EQ(model_run(m, no_key).reason, StopReason::stayed);
    EXPECT_EQ(m.console.output.size(), kConsoleOutputMax);
    EXPECT_EQ(m.console.output.back(), 'a');
}

}  // namespace
