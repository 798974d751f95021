// Fuzzes the full-speed run against the one-instruction executor: the input
// (see run_fuzz_input.h) gives the registers, the processor model, the run's
// shape and the program bytes (placed at PC, the rest of memory zero, the
// last bytes of the input also a few marked addresses). Both must stop at
// the same place with the same state and memory. Also checks the
// disassembler over the program: texts of at most 13 characters, and walks
// that end. Runs are bounded (see run_fuzz_input.h) so that every input is quick.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "emu/disassembler.h"
#include "emu/fast_run.h"
#include "emu/fuzz/run_fuzz_input.h"
#include "emu/run_marks.h"
#include "emu/testing/stepped_run.h"

using namespace run_fuzz_input;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    static EmulatedMemory a, b;
    if (!a.low_block) {
        memory_create(a);
        memory_create(b);
    }
    std::memset(a.low_block, 0, kBlockSize);
    std::memset(a.high_block, 0, kBlockSize);
    MachineState s;
    s.A = data[0], s.F = data[1], s.B = data[2], s.C = data[3], s.D = data[4], s.E = data[5];
    s.H = data[6], s.L = data[7];
    s.PC = static_cast<uint16_t>(data[8] << 8 | data[9]);
    s.SP = static_cast<uint16_t>(data[10] << 8 | data[11]);
    s.port_83 = data[1] & 0x80 ? 0x90 : 0x89;
    for (size_t i = kHeader; i < size && i < kHeader + kMaxProgram; ++i)
        write_byte(a, static_cast<uint16_t>(s.PC + i - kHeader), data[i]);
    const RunShape shape = run_shape(data[kShapeByte]);
    static RunMarks marks;
    run_marks_clear(marks);
    for (size_t i = 0; shape.marked && i < 4 && kHeader + 2 * i + 1 < size; ++i)
        run_marks_add(marks, static_cast<uint16_t>(s.PC + (data[size - 1 - 2 * i] | data[size - 2 - 2 * i] << 8) % 64),
                      1);
    std::memcpy(b.low_block, a.low_block, kBlockSize);
    std::memcpy(b.high_block, a.high_block, kBlockSize);

    for (unsigned i = 0, at = s.PC; i < 64; ++i) {
        const Disassembly d = disassemble(a, static_cast<uint16_t>(at));
        check(std::strlen(d.text) <= kDisassemblyMax && d.next == next_instruction(a, static_cast<uint16_t>(at)));
        at = d.next;
    }
    const int32_t dist = instruction_distance(a, s.PC, static_cast<uint16_t>(s.PC + data[0]), 300);
    check(dist == kDistanceUnreached || (dist >= 0 && dist <= 300));

    const CpuModel model = run_model(data);
    MachineState t = s;
    const uint32_t count = shape.count;
    const FastRun r = fast_run(s, a, marks, count, model);
    const FastRun stepped = stepped_run(t, b, marks, count, model);
    check(stepped.instructions == r.instructions && stepped.end == r.end);
    check(s == t);
    check(std::memcmp(a.low_block, b.low_block, kBlockSize) == 0);
    check(std::memcmp(a.high_block, b.high_block, kBlockSize) == 0);
    return 0;
}
