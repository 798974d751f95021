// The instruction facts the debugger asks, checked against the executor
// itself in both models: what it calls, pushes, jumps on and writes.
#include "emu/instruction_facts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "emu/disassembler.h"
#include "emu/executor.h"

namespace {

constexpr CpuModel kModels[] = {CpuModel::kit, CpuModel::exact};

// A machine with the instruction op 34h 12h at 4000h and registers that
// point at distinct places holding 77h, none of them equal to 77h.
struct Bench {
    explicit Bench(int op, uint8_t f) {
        memory_create(m);
        for (uint16_t a : {0x2001, 0x3002, 0x5003, 0x1234, 0x1235, 0x5FFF, 0x5FFE, 0x6000, 0x6001})
            write_byte(m, a, 0x77);
        write_byte(m, 0x4000, op);
        write_byte(m, 0x4001, 0x34);
        write_byte(m, 0x4002, 0x12);
        s.PC = 0x4000;
        s.B = 0x20, s.C = 0x01, s.D = 0x30, s.E = 0x02, s.H = 0x50, s.L = 0x03;
        s.SP = 0x6000, s.A = 0xA5, s.F = f;
    }
    ~Bench() { memory_destroy(m); }
    MachineState s;
    EmulatedMemory m;
};

const uint8_t kFlagBytes[] = {0x02, 0xD7, 0x42, 0x03, 0x06, 0x82};

TEST(InstructionFacts, CallsByModel) {
    struct Case {
        uint8_t op;
        bool kit, exact;
    };
    const Case cases[] = {
        {0xCD, true, true},   {0xC4, true, true},   {0xFC, true, true},   {0xC7, false, true},
        {0xFF, false, true},  {0xDD, false, true},  {0xED, false, true},  {0xFD, false, true},
        {0xC3, false, false}, {0xC9, false, false}, {0xCB, false, false}, {0xD9, false, false},
        {0xC2, false, false}, {0xC0, false, false}, {0xE9, false, false}, {0x00, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_call(c.op, CpuModel::kit), c.kit) << int{c.op};
        EXPECT_EQ(is_call(c.op, CpuModel::exact), c.exact) << int{c.op};
    }
}

// Every opcode in both models and under several flag bytes: call_taken
// exactly when the executor pushes the address of the instruction after
// the call (the kit's model pushes the call's own address, which its RET
// takes 3 past) and goes elsewhere.
TEST(InstructionFacts, ATakenCallIsWhatTheExecutorCalls) {
    for (CpuModel model : kModels)
        for (uint8_t f : kFlagBytes)
            for (int op = 0; op < 256; ++op) {
                SCOPED_TRACE(testing::Message() << "op " << op << " F " << int{f} << " model " << int(model));
                Bench b(op, f);
                const auto o = static_cast<uint8_t>(op);
                execute_instruction(b.s, b.m, model);
                const uint16_t pushed = pair(read_byte(b.m, 0x5FFF), read_byte(b.m, 0x5FFE));
                const uint16_t after = static_cast<uint16_t>(0x4000 + executed_length(o, model));
                const bool called =
                    b.s.SP == 0x5FFE && b.s.PC != after && pushed == (model == CpuModel::kit ? 0x4000 : after);
                EXPECT_EQ(call_taken(o, f, model), called);
                if (called) { EXPECT_TRUE(is_call(o, model)); }
            }
}

// Jcc k jumps exactly when condition k holds.
TEST(InstructionFacts, ConditionsAreTheJumpsOfTheExecutor) {
    for (uint8_t f : kFlagBytes)
        for (unsigned k = 0; k < 8; ++k) {
            Bench b(0xC2 | k << 3, f);
            execute_instruction(b.s, b.m, CpuModel::kit);
            EXPECT_EQ(condition_holds(k, f), b.s.PC == 0x1234) << k << " " << int{f};
        }
}

TEST(InstructionFacts, AssignedOpcodesAndLengths) {
    for (int op = 0; op < 256; ++op) {
        const auto o = static_cast<uint8_t>(op);
        EXPECT_EQ(opcode_assigned(o), std::string(instruction_info(o).text) != "????") << op;
        EXPECT_EQ(executed_length(o, CpuModel::kit), instruction_length(o)) << op;
        if (opcode_assigned(o)) { EXPECT_EQ(executed_length(o, CpuModel::exact), instruction_length(o)) << op; }
    }
    struct Case {
        uint8_t op, as;
        int length;
    };
    // The exact model's aliases: NOP, JMP, RET, CALL.
    const Case aliases[] = {{0x08, 0x00, 1}, {0x38, 0x00, 1}, {0xCB, 0xC3, 3}, {0xD9, 0xC9, 1},
                            {0xDD, 0xCD, 3}, {0xED, 0xCD, 3}, {0xFD, 0xCD, 3}};
    for (const Case& c : aliases) {
        EXPECT_EQ(opcode_executed_as(c.op, CpuModel::exact), c.as) << int{c.op};
        EXPECT_EQ(opcode_executed_as(c.op, CpuModel::kit), c.op) << int{c.op};
        EXPECT_EQ(executed_length(c.op, CpuModel::exact), c.length) << int{c.op};
    }
}

// Every opcode, both models, several flag bytes: the addresses foretold are
// exactly those whose bytes the executor changes (every byte written here
// differs from the 77h that was there), and nothing is changed by asking.
TEST(InstructionFacts, WritesAreTheBytesTheExecutorChanges) {
    for (CpuModel model : kModels)
        for (uint8_t f : kFlagBytes)
            for (int op = 0; op < 256; ++op) {
                SCOPED_TRACE(testing::Message() << "op " << op << " F " << int{f} << " model " << int(model));
                Bench b(op, f);
                const MachineState before = b.s;
                const WriteTargets w = instruction_writes(b.s, b.m, model);
                EXPECT_EQ(b.s, before);
                std::set<uint16_t> foretold(w.address, w.address + w.count);
                EXPECT_EQ(foretold.size(), w.count);
                uint8_t old[0x10000];
                for (unsigned a = 0; a < 0x10000; ++a) old[a] = read_byte(b.m, static_cast<uint16_t>(a));
                execute_instruction(b.s, b.m, model);
                std::set<uint16_t> changed;
                for (unsigned a = 0; a < 0x10000; ++a)
                    if (read_byte(b.m, static_cast<uint16_t>(a)) != old[a]) changed.insert(static_cast<uint16_t>(a));
                EXPECT_EQ(foretold, changed);
            }
}

}  // namespace
