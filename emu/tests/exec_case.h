// Test helper: one table row per instruction (or short program), run
// through execute_instruction in one processor model and checked register by
// register and over the whole memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "emu/executor.h"
#include "emu/tests/machine_text.h"

// code: "ADDR: BYTES" placed at ADDR (wrapping), PC set to ADDR; before: the
// machine text applied next; after: the expected values, PC always given.
// Registers and memory the after text leaves out must be as before, F
// normalised; states is the total over `steps` instructions.
struct ExecCase {
    const char* name;
    const char* code;
    const char* before;
    const char* after;
    uint32_t states;
    int steps = 1;
};

class Machine {
public:
    Machine() { memory_create(m); }
    ~Machine() { memory_destroy(m); }
    MachineState s;
    EmulatedMemory m;
};

inline void place_code(const std::string& code, MachineState& s, EmulatedMemory& m) {
    std::stringstream in(code);
    std::string addr;
    in >> addr;
    uint16_t at = static_cast<uint16_t>(std::stoul(addr, nullptr, 16));
    s.PC = at;
    std::string byte;
    while (in >> byte) write_byte(m, at++, std::stoul(byte, nullptr, 16));
}

inline void run_case(const ExecCase& c, CpuModel model) {
    SCOPED_TRACE(testing::Message() << c.name << (model == CpuModel::exact ? " (exact)" : " (kit)"));
    Machine mc;
    MachineState& s = mc.s;
    place_code(c.code, s, mc.m);
    apply_machine_text(parse_machine_text(c.before), s, mc.m);
    const MachineState before = s;
    std::vector<uint8_t> image(65536);
    for (unsigned a = 0; a < 65536; ++a) image[a] = read_byte(mc.m, static_cast<uint16_t>(a));
    const MachineText after = parse_machine_text(c.after);
    ASSERT_TRUE(after.regs.count("PC")) << "the after text must give PC";

    for (int i = 0; i < c.steps; ++i) execute_instruction(s, mc.m, model);

    EXPECT_EQ(s.cycle_count, c.states);
    for (const char* n : {"A", "B", "C", "D", "E", "H", "L", "F", "SP", "PC", "P80", "P81", "P83"}) {
        unsigned want = machine_field(before, n);
        if (std::strcmp(n, "F") == 0) want = (want & flag::keep) | flag::set;
        if (after.regs.count(n)) want = after.regs.at(n);
        EXPECT_EQ(machine_field(s, n), want) << "register " << n;
    }
    for (const auto& [a, v] : after.memory) image[a] = v;
    for (unsigned a = 0; a < 65536; ++a)
        EXPECT_EQ(read_byte(mc.m, static_cast<uint16_t>(a)), image[a]) << "memory at " << std::hex << a;
}
