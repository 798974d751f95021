// The kit's full-speed run core on the benchmark loop, for the browser
// benchmark beside the yardstick (same loop, same output).
//
//   core_bench OUTER MIDDLE kit|exact [marked]   prints "instructions cycles seconds"
//
// marked: with 0005h marked, as the debugger's runs mark the CP/M entry.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emu/bench/loop_program.h"
#include "emu/fast_run.h"
#include "emu/run_marks.h"
#include "emu/throttled_poll.h"

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "marked") == 0)) {
        std::fprintf(stderr, "usage: core_bench OUTER MIDDLE kit|exact [marked]\n");
        return 2;
    }
    const LoopProgram loop = loop_program(uint8_t(std::atoi(argv[1])), uint8_t(std::atoi(argv[2])));
    const CpuModel model = std::strcmp(argv[3], "exact") == 0 ? CpuModel::exact : CpuModel::kit;
    EmulatedMemory m;
    memory_create(m);
    for (size_t i = 0; i < loop.code.size(); ++i) write_byte(m, uint16_t(i), loop.code[i]);
    MachineState s;
    machine_reset(s);
    static RunMarks marks;
    run_marks_clear(marks);
    if (argc == 5) run_marks_add(marks, 0x0005, 1);
    // In slices between key tests, as the debugger's run takes it.
    const auto start = std::chrono::steady_clock::now();
    ThrottledPoll poll([] { return false; });
    uint64_t instructions = 0;
    FastRun r;
    do {
        r = fast_run(s, m, marks, poll.interval(), model);
        instructions += r.instructions;
        if (r.end == RunEnd::counted) poll.expired();
    } while (r.end == RunEnd::counted);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    memory_destroy(m);
    if (r.end != RunEnd::stayed || instructions != loop.instructions || s.cycle_count != uint32_t(loop.states) ||
        s.PC != loop.hlt_address) {
        std::fprintf(stderr, "core_bench: wrong instruction or state count\n");
        return 1;
    }
    std::printf("%llu %llu %.6f\n", (unsigned long long)instructions, (unsigned long long)loop.states, seconds);
    return 0;
}
