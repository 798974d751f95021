// Every move of the debugger in both processor models on the one run core:
// a table of move × model × program asserting the registers, memory,
// cycles and the stop reason, each move then run on to its end and checked
// against the batch run of the same program in the same model.

#include <gtest/gtest.h>

#include <chrono>

#include <vector>

#include "dbg/batch/batch_run.h"
#include "dbg/machine/model_run.h"

namespace {

struct Program {
    const char* name;
    std::vector<uint8_t> bytes;  // at 0100h
};

// lxi sp,0F000h / call addin / db 3,4 / sta r1 / hlt
// addin: pop h / mov a,m / inx h / add m / inx h / push h / ret
// r1 at 0120h. The subroutine reads the two bytes after its CALL and
// returns past them: on the chip (the exact model) A = 3 + 4; the kit's
// CALL pushes its own address, so it adds the CALL's operand bytes instead
// (CDh + 0Ch = D9h), and its RET goes 3 past that, to the same STA.
const Program kInlineData{"inline data",
                          {0x31, 0x00, 0xF0, 0xCD, 0x0C, 0x01, 0x03, 0x04, 0x32, 0x20, 0x01, 0x76,  //
                           0xE1, 0x7E, 0x23, 0x86, 0x23, 0xE5, 0xC9}};
// lxi sp,0F000h / rst 1 / hlt; 0008h: inr a / ret
const Program kRst{"RST", {0x31, 0x00, 0xF0, 0xCF, 0x76}};

enum class Move { f7, f9, ctrl_f9, f8, f4, alt_f8, alt_f9, batch };

const char* move_name(Move m) {
    switch (m) {
    case Move::f7: return "F7";
    case Move::f9: return "F9";
    case Move::ctrl_f9: return "Ctrl+F9";
    case Move::f8: return "F8";
    case Move::f4: return "F4";
    case Move::alt_f8: return "Alt+F8";
    case Move::alt_f9: return "Alt+F9";
    case Move::batch: return "batch";
    }
    return "";
}

void load(DebuggerModel& m, const Program& p, CpuModel cpu) {
    for (size_t i = 0; i < p.bytes.size(); ++i) write_byte(m.memory, static_cast<uint16_t>(0x0100 + i), p.bytes[i]);
    write_byte(m.memory, 0x0008, 0x3C);  // inr a
    write_byte(m.memory, 0x0009, 0xC9);  // ret
    m.state.PC = m.code.top_line = m.code.start_point = 0x0100;
    m.cpu = cpu;
    m.trace.trace_delay = 0;
    m.trace.real_time_khz = 65535;  // no frame fills up: no pause
}

const auto no_key = [] { return false; };

StopReason batch_move(DebuggerModel& m) {
    BatchRunSettings settings(m.cpu);
    BatchOutput out(stdout, ConsoleShown::text);
    NoConsoleInput in;
    const BatchOutcome r = batch_run(m.state, m.memory, settings, out, in);
    return r.stop == BatchStop::hlt ? StopReason::stayed : StopReason::key;
}

StopReason make_move(DebuggerModel& m, Move move, uint16_t line) {
    switch (move) {
    case Move::f7: return model_step(m).reason;
    case Move::f9: return model_trace(m, no_key, [] {}).reason;
    case Move::ctrl_f9: return model_run(m, no_key).reason;
    case Move::f8: return model_step_over(m, no_key).reason;
    case Move::f4: return model_run_to(m, line, no_key).reason;
    case Move::alt_f8: return model_run_until_return(m, no_key).reason;
    case Move::alt_f9:
        return model_run_real_time(
                   m, no_key, [] {}, [](std::chrono::steady_clock::time_point) {})
            .reason;
    case Move::batch: return batch_move(m);
    }
    return StopReason::key;
}

std::vector<uint8_t> memory_of(const DebuggerModel& m) {
    std::vector<uint8_t> bytes(0x10000);
    for (unsigned a = 0; a < 0x10000; ++a) bytes[a] = read_byte(m.memory, static_cast<uint16_t>(a));
    return bytes;
}

struct Row {
    const Program& program;
    CpuModel cpu;
    int steps_first;  // F7 before the move
    Move move;
    uint16_t line;  // F4's line
    StopReason reason;
    uint16_t pc, sp;
    uint8_t a, r1;  // A and the byte at 0120h
    uint32_t cycles;
};

using enum CpuModel;  // kit, exact in the tables

// Cycles of the inline-data program: LXI 10, CALL 17, POP 10, MOV A,M 7,
// INX 5, ADD M 7, INX 5, PUSH 11, RET 10, STA 13, HLT 7 (both models).
const Row kRows[] = {
    {kInlineData, kit, 0, Move::f7, 0, StopReason::stepped, 0x0103, 0xF000, 0x00, 0x00, 10},
    {kInlineData, exact, 1, Move::f7, 0, StopReason::stepped, 0x010C, 0xEFFE, 0x00, 0x00, 27},
    {kInlineData, kit, 1, Move::f7, 0, StopReason::stepped, 0x010C, 0xEFFE, 0x00, 0x00, 27},
    {kInlineData, exact, 0, Move::f9, 0, StopReason::stayed, 0x010B, 0xF000, 0x07, 0x07, 102},
    {kInlineData, kit, 0, Move::f9, 0, StopReason::stayed, 0x010B, 0xF000, 0xD9, 0xD9, 102},
    {kInlineData, exact, 0, Move::ctrl_f9, 0, StopReason::stayed, 0x010B, 0xF000, 0x07, 0x07, 102},
    {kInlineData, kit, 0, Move::ctrl_f9, 0, StopReason::stayed, 0x010B, 0xF000, 0xD9, 0xD9, 102},
    // F7 then F8 over the call: it returns past the data, not to the
    // instruction after the CALL, so the run goes on to the HLT.
    {kInlineData, exact, 1, Move::f8, 0, StopReason::stayed, 0x010B, 0xF000, 0x07, 0x07, 102},
    {kInlineData, kit, 1, Move::f8, 0, StopReason::stayed, 0x010B, 0xF000, 0xD9, 0xD9, 102},
    {kInlineData, exact, 0, Move::f4, 0x0108, StopReason::line_reached, 0x0108, 0xF000, 0x07, 0x00, 82},
    {kInlineData, kit, 0, Move::f4, 0x0108, StopReason::line_reached, 0x0108, 0xF000, 0xD9, 0x00, 82},
    // Alt+F8 inside the subroutine: SP rises above where it stood with the
    // POP H that takes the return address.
    {kInlineData, exact, 2, Move::alt_f8, 0, StopReason::returned, 0x010D, 0xF000, 0x00, 0x00, 37},
    {kInlineData, kit, 2, Move::alt_f8, 0, StopReason::returned, 0x010D, 0xF000, 0x00, 0x00, 37},
    {kInlineData, exact, 0, Move::alt_f9, 0, StopReason::stayed, 0x010B, 0xF000, 0x07, 0x07, 102},
    {kInlineData, kit, 0, Move::alt_f9, 0, StopReason::stayed, 0x010B, 0xF000, 0xD9, 0xD9, 102},
    {kInlineData, exact, 0, Move::batch, 0, StopReason::stayed, 0x010B, 0xF000, 0x07, 0x07, 102},
    {kInlineData, kit, 0, Move::batch, 0, StopReason::stayed, 0x010B, 0xF000, 0xD9, 0xD9, 102},
    // F8 over RST: a call that returns in the exact model (LXI 10, RST 11,
    // INR 5, RET 10); in the kit's model RST pushes nothing and is one step.
    {kRst, exact, 1, Move::f8, 0, StopReason::returned, 0x0104, 0xF000, 0x01, 0x00, 36},
    {kRst, kit, 1, Move::f8, 0, StopReason::stepped, 0x0008, 0xF000, 0x00, 0x00, 21},
    {kRst, exact, 0, Move::ctrl_f9, 0, StopReason::stayed, 0x0104, 0xF000, 0x01, 0x00, 43},
    {kRst, exact, 2, Move::alt_f8, 0, StopReason::returned, 0x0104, 0xF000, 0x01, 0x00, 36},
};

TEST(RunCoreMoves, EveryMoveInBothModelsAgreesWithTheBatchRun) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.program.name << ", " << move_name(row.move) << ", "
                                        << (row.cpu == exact ? "exact" : "kit") << ", after " << row.steps_first
                                        << " F7");
        DebuggerModel m;
        load(m, row.program, row.cpu);
        for (int i = 0; i < row.steps_first; ++i) model_step(m);
        EXPECT_EQ(make_move(m, row.move, row.line), row.reason);
        EXPECT_EQ(m.state.PC, row.pc);
        EXPECT_EQ(m.state.SP, row.sp);
        EXPECT_EQ(m.state.A, row.a);
        EXPECT_EQ(read_byte(m.memory, 0x0120), row.r1);
        EXPECT_EQ(m.state.cycle_count, row.cycles);
        if (row.program.bytes != kInlineData.bytes && row.cpu == kit) continue;  // the kit's RST runs away

        // On to the end: the same registers, memory and cycles as the batch
        // run of the whole program in the same model.
        if (row.reason != StopReason::stayed) model_run(m, no_key);
        DebuggerModel b;
        load(b, row.program, row.cpu);
        batch_move(b);
        EXPECT_EQ(m.state, b.state);
        EXPECT_EQ(memory_of(m), memory_of(b));
    }
}

}  // namespace
