/*
 * Answers opcode questions by first mapping the opcode to the one the model executes, then testing
 * its bits. Write targets come instead from a trial run of the executor on copied state, with
 * stores recorded rather than performed.
 */
#include "emu/instruction_facts.h"

#include "emu/disassembler.h"
#include "emu/instruction_set.h"

namespace {

// A memory that reads the real one and records the addresses written, so
// that an instruction can run on a copy of the state without effect.
struct WriteRecorder {
    const EmulatedMemory& real;
    WriteTargets& out;
};

// The executor's templates find this overload and write_byte by argument-dependent lookup, so both
// must stay in WriteRecorder's namespace.
[[maybe_unused]] uint8_t read_byte(const WriteRecorder& r, uint16_t address) { return read_byte(r.real, address); }

// The value is dropped, which is harmless because no instruction reads back what it wrote; two
// slots cover the longest cases, such as PUSH and SHLD.
[[maybe_unused]] void write_byte(WriteRecorder& r, uint16_t address, unsigned) {
    if (r.out.count < 2) r.out.address[r.out.count++] = address;
}

// Expects a decoded op: DDh matches no test here until it has become CDh.
constexpr bool call_in(int op, CpuModel model) {
    if (op == 0xCD || (op & 0xC7) == 0xC4) return true;
    return (op & 0xC7) == 0xC7 && i8080::rst_pushes(model);
}

}  // namespace

bool opcode_assigned(uint8_t opcode) { return !i8080::unassigned(opcode); }

uint8_t opcode_executed_as(uint8_t opcode, CpuModel model) {
    return static_cast<uint8_t>(model == CpuModel::exact ? i8080::decoded<CpuModel::exact>(opcode)
                                                         : i8080::decoded<CpuModel::kit>(opcode));
}

int executed_length(uint8_t opcode, CpuModel model) { return instruction_length(opcode_executed_as(opcode, model)); }

bool condition_holds(unsigned k, uint8_t f) { return i8080::condition_holds(k & 7, f); }

bool is_call(uint8_t opcode, CpuModel model) { return call_in(opcode_executed_as(opcode, model), model); }

bool call_taken(uint8_t opcode, uint8_t f, CpuModel model) {
    if (!is_call(opcode, model)) return false;
    const uint8_t op = opcode_executed_as(opcode, model);
    // CALL masks to C5h and RST to C7h, so both count as taken; CCh yields condition 1, Z set.
    return (op & 0xC7) != 0xC4 || condition_holds((op >> 3) & 7, f);
}

WriteTargets instruction_writes(const MachineState& s, const EmulatedMemory& m, CpuModel model) {
    WriteTargets out{0, {0, 0}};
    MachineState copy = s;
    WriteRecorder recorder{m, out};
    if (model == CpuModel::exact) i8080::step<CpuModel::exact>(copy, recorder);
    else i8080::step<CpuModel::kit>(copy, recorder);
    return out;
}
