// The debugger model with no screen: breakpoints, step, trace and run stop
// rules, the change snapshot, the follow rule, and two models side by side.
#include "dbg/machine/debugger_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/machine/model_run.h"

namespace {

// These tests drive a DebuggerModel directly: they write a small 8080 program into its memory as
// bytes, set PC, call step, trace or run, then check the RunReport together with the registers and
// breakpoints. Lambdas take the place of the keyboard and the screen, so a test can count how
// often each is asked. Each case builds its own model, since memory, breakpoints and cycle counts
// carry over from one run to the next. Several cases rely on a new model's memory being zero,
// which executes and lists as one-byte NOPs.
void put(DebuggerModel& m, uint16_t at, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) write_byte(m.memory, at++, b);
}

// A program at 0100h with PC and the listing anchored there, as after a load.
void place(DebuggerModel& m, const std::vector<uint8_t>& program) {
    put(m, 0x0100, program);
    m.state.PC = 0x0100;
    m.code.top_line = m.code.start_point = 0x0100;
}

// With no key ever waiting, a program must end by itself, at a HLT, a jump to itself or a
// breakpoint, or the test would hang.
const auto no_key = [] { return false; };
const auto nothing = [] {};

TEST(ModelBreakpoints, ListKeepsOrderHoldsAtMost99AndTheMapFollows) {
    DebuggerModel m;
    // 0100h comes twice, so the second toggle takes it out and the later entries move down: 0200h
    // becomes entry 0.
    for (uint16_t a : {0x100, 0x200, 0x300, 0x400, 0x100}) m.toggle_breakpoint(a);
    ASSERT_EQ(m.breakpoints().count, 3);
    EXPECT_EQ(m.breakpoints().addresses[0], 0x200);
    EXPECT_EQ(m.breakpoints().addresses[1], 0x300);
    EXPECT_EQ(m.breakpoints().addresses[2], 0x400);
    // 120 more addresses are offered to a list that holds 3; 96 bring it to 99 and the other 24
    // toggles leave the count alone.
    for (uint16_t a = 0x1000; a < 0x1000 + 120; ++a) m.toggle_breakpoint(a);
    EXPECT_EQ(m.breakpoints().count, 99);
    m.toggle_breakpoint(0x300);  // full: a held one can still be taken away
    EXPECT_EQ(m.breakpoints().count, 98);
    // The map holds exactly the list.
    for (unsigned a = 0; a < 65536; ++a)
        ASSERT_EQ(m.breakpoint_at(static_cast<uint16_t>(a)),
                  breakpoint_list_has(m.breakpoints(), static_cast<uint16_t>(a)))
            << a;
    // 0200h was still held here, so the check below shows that clearing empties the map as well as
    // the list.
    m.clear_breakpoints();
    EXPECT_EQ(m.breakpoints().count, 0);
    EXPECT_FALSE(m.breakpoint_at(0x200));
}

TEST(ModelStep, OneInstructionWhateverTheBreakpoints) {
    struct Case {
        uint8_t opcode;
        uint16_t pc_after;
        uint32_t cycles;
        StopReason reason;
    };
    // A step that leaves PC where it was reports stayed, yet still counts as one instruction. HLT
    // costs 7 cycles; 08h, an unassigned opcode, costs none in the model's default CPU.
    const Case cases[] = {{0x00, 0x0101, 4, StopReason::stepped},
                          {0x76, 0x0100, 7, StopReason::stayed},
                          {0x08, 0x0100, 0, StopReason::stayed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        DebuggerModel m;
        place(m, {c.opcode, 0x00});
        // The NOP lands exactly on this breakpoint and must still report stepped, because a single
        // step does not look at breakpoints.
        m.toggle_breakpoint(0x0101);
        const RunReport r = model_step(m);
        EXPECT_EQ(r.instructions, 1u);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(m.state.PC, c.pc_after);
        EXPECT_EQ(m.state.cycle_count, c.cycles);
    }
}

TEST(ModelRun, TraceAndRunStopRules) {
    struct Case {
        const char* name;
        std::vector<uint8_t> program;  // at 0100h
        std::vector<uint16_t> breakpoints;
        uint16_t pc_after;
        uint64_t instructions;
        StopReason reason;
    };
    // Four NOPs and the HLT make five instructions, with PC left on the HLT at 0104h.
    const std::vector<uint8_t> nops = {0x00, 0x00, 0x00, 0x00, 0x76};
    const Case cases[] = {
        {"HLT", {0x76}, {}, 0x0100, 1, StopReason::stayed},
        {"JMP to itself", {0xC3, 0x00, 0x01}, {}, 0x0100, 1, StopReason::stayed},
        {"runs to HLT", nops, {}, 0x0104, 5, StopReason::stayed},
        {"breakpoint", nops, {0x0102}, 0x0102, 2, StopReason::breakpoint},
        {"starts on a breakpoint", nops, {0x0100, 0x0103}, 0x0103, 3, StopReason::breakpoint},
        {"breakpoints never reached", nops, {0x0200, 0x0300}, 0x0104, 5, StopReason::stayed},
    };
    // Trace and run share one table, so a stop rule changed in only one of them fails here. A
    // breakpoint under the starting PC must not stop either: from 0100h the run goes on for three
    // instructions to the one at 0103h.
    for (bool trace : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (trace ? " (trace)" : " (run)"));
            DebuggerModel m;
            place(m, c.program);
            for (uint16_t b : c.breakpoints) m.toggle_breakpoint(b);
            int drawn = 0;
            const auto count = [&drawn] { ++drawn; };
            const RunReport r = trace ? model_trace(m, no_key, count) : model_run(m, no_key);
            EXPECT_EQ(r.reason, c.reason);
            EXPECT_EQ(r.instructions, c.instructions);
            EXPECT_EQ(m.state.PC, c.pc_after);
            // The callback comes once per instruction, the one that stops the trace included; a
            // full-speed run has none to call.
            EXPECT_EQ(drawn, trace ? static_cast<int>(c.instructions) : 0);
        }
    }
}

TEST(ModelRun, WaitingKeyStopsAfterTheFirstInstruction) {
    // NOP / JMP 0100 never stops by itself.
    for (bool trace : {true, false}) {
        DebuggerModel m;
        place(m, {0x00, 0xC3, 0x00, 0x01});
        int asked = 0;
        // The key is waiting from the first question. It is asked only after an instruction has
        // run, so PC moves on to 0101h and the question is put once.
        const auto key = [&asked] { return ++asked > 0; };
        const RunReport r = trace ? model_trace(m, key, nothing) : model_run(m, key);
        EXPECT_EQ(r.reason, StopReason::key);
        EXPECT_EQ(r.instructions, 1u);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(m.state.PC, 0x0101);
    }
}

TEST(ModelTrace, KeyTestIsThrottledWithoutAPause) {
    // 60000 NOPs then HLT, the listing not followed: far fewer real key
    // tests than instructions.
    DebuggerModel m;
    place(m, std::vector<uint8_t>(60000, 0x00));
    // 0100h + 60000 is EB60h, so the program still fits below the top of memory.
    put(m, static_cast<uint16_t>(0x0100 + 60000), {0x76});
    m.trace.show_current_instruction = 0;
    int asked = 0;
    const auto key = [&asked] {
        ++asked;
        return false;
    };
    const RunReport r = model_trace(m, key, nothing);
    EXPECT_EQ(r.instructions, 60001u);
    // Throttling must not drop the key test altogether, or a long trace could not be stopped; the
    // upper bound allows less than one test per ten instructions.
    EXPECT_GE(asked, 1);
    EXPECT_LT(asked, 6000);
}

TEST(ModelTrace, AfterSeesEachStateAndTheListingFollowsOnlyWhenShown) {
    // Eight NOPs then HLT at 0108h.
    for (uint16_t show : {1, 0}) {
        SCOPED_TRACE(show);
        DebuggerModel m;
        place(m, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76});
        m.trace.show_current_instruction = show;
        std::vector<uint16_t> pcs, tops;
        // Runs after the listing has moved for the new PC, so entry i of both vectors describes
        // the same moment: entry 3 has PC 0104h and the top line that goes with it.
        const auto after = [&] {
            pcs.push_back(m.state.PC);
            tops.push_back(m.code.top_line);
        };
        model_trace(m, no_key, after);
        // Eight NOPs plus the HLT, which leaves PC at 0108h for a second time.
        ASSERT_EQ(pcs.size(), 9u);
        EXPECT_EQ(pcs.front(), 0x0101);
        EXPECT_EQ(pcs.back(), 0x0108);
        if (show) {
            EXPECT_EQ(tops[3], 0x0100);  // PC 0104 on the fifth line
            EXPECT_EQ(tops[4], 0x0101);  // PC 0105: four lines kept above it
            // Four lines above PC 0108h. Without following, the top line stays at 0100h until the
            // trace ends and then goes to PC itself, with no margin.
            EXPECT_EQ(m.code.top_line, 0x0104);
        } else {
            EXPECT_EQ(tops.back(), 0x0100);  // not followed while tracing
            EXPECT_EQ(m.code.top_line, 0x0108);
        }
    }
}

TEST(ModelFollow, MarginLinesAboveAFarPc) {
    // Each NOP is a one-byte line, so the margin can be taken straight from the address: margin 4
    // and PC 0180h give 017Ch. A PC within the margin below the top leaves the listing still, and
    // one before the start point, 00F0h, becomes the top line itself.
    struct Case {
        uint16_t margin, pc, top_after;
    };
    // NOPs everywhere from the start point 0100h.
    const Case cases[] = {{4, 0x0104, 0x0100}, {4, 0x0105, 0x0101}, {4, 0x0180, 0x017C},
                          {2, 0x0103, 0x0101}, {4, 0x00F0, 0x00F0}, {0, 0x0101, 0x0101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        DebuggerModel m;
        m.code.top_line = m.code.start_point = 0x0100;
        m.code.follow_margin = c.margin;
        code_view_follow(m.code, m.memory, c.pc, nullptr);
        EXPECT_EQ(m.code.top_line, c.top_after) << c.margin;
    }
}

TEST(ModelSnapshot, ChangedMeansDifferentFromTheLastSnapshotOfItsKind) {
    DebuggerModel m;
    write_byte(m.memory, 0x1234, 0x55);
    // The comparison is by value against a snapshot that starts as zeros, so a write alone does
    // not mark a byte as changed.
    write_byte(m.memory, 0xFFFF, 0x00);  // written, but the same value
    m.state.A = 0x42;
    EXPECT_TRUE(snapshot_memory_changed(m.snapshot, m.memory, 0x1234));
    EXPECT_FALSE(snapshot_memory_changed(m.snapshot, m.memory, 0xFFFF));
    EXPECT_FALSE(snapshot_memory_changed(m.snapshot, m.memory, 0x1235));
    m.snapshot_memory();
    EXPECT_FALSE(snapshot_memory_changed(m.snapshot, m.memory, 0x1234));
    // Each kind is taken on its own.
    EXPECT_EQ(m.snapshot.registers.A, 0);
    // The memory snapshot above left the register copy at 0, and this one in turn leaves the port
    // copy at 0, although all three read the same model.
    m.snapshot_registers();
    EXPECT_EQ(m.snapshot.registers.A, 0x42);
    EXPECT_EQ(m.snapshot.ports.A, 0);
    m.state.port_81 = 7;
    m.snapshot_ports();
    EXPECT_EQ(m.snapshot.ports.port_81, 7);
}

TEST(ModelSnapshot, WithoutMemoryNothingCountsAsChanged) {
    DebuggerModel m;
    // Both taking the snapshot and asking about it must cope with memory that is gone; the
    // addresses below cover the bottom, middle and top.
    memory_destroy(m.memory);
    m.snapshot_memory();
    for (uint16_t a : {0x0000, 0x8000, 0xFFFF}) EXPECT_FALSE(snapshot_memory_changed(m.snapshot, m.memory, a));
}

TEST(ModelIndependence, TwoModelsRunSideBySide) {
    DebuggerModel a, b;
    // a: MVI A,1 / INR A / HLT; b: MVI A,10h / NOP / DCR A / HLT, breakpoint at 0102h.
    place(a, {0x3E, 0x01, 0x3C, 0x76});
    place(b, {0x3E, 0x10, 0x00, 0x3D, 0x76});
    // Model a has its INR A at the same address and must run through it, as breakpoints belong to
    // one model.
    b.toggle_breakpoint(0x0102);
    const RunReport ra = model_run(a, no_key);
    const RunReport rb = model_run(b, no_key);
    EXPECT_EQ(ra.reason, StopReason::stayed);
    EXPECT_EQ(a.state.A, 0x02);
    EXPECT_EQ(a.state.PC, 0x0103);
    EXPECT_EQ(rb.reason, StopReason::breakpoint);
    EXPECT_EQ(b.state.A, 0x10);
    EXPECT_EQ(b.state.PC, 0x0102);
    EXPECT_FALSE(a.breakpoint_at(0x0102));
    EXPECT_EQ(read_byte(a.memory, 0x0101), 0x01);
    EXPECT_EQ(read_byte(b.memory, 0x0101), 0x10);
    // Goes on from the breakpoint b stopped at: NOP, then DCR A takes 10h to 0Fh, then HLT. Model
    // a must not move meanwhile.
    model_trace(b, no_key, nothing);
    EXPECT_EQ(b.state.A, 0x0F);
    EXPECT_EQ(a.state.A, 0x02);
    // MVI, INR and HLT of model a only; cycles from b's run or trace would show up here.
    EXPECT_EQ(a.state.cycle_count, 7u + 5 + 7);
}

}  // namespace
