// Emulation speed on the benchmark loop (MVI C,5; MVI B,200; LXI D,0; DCX D;
// MOV A,D; ORA E; JNZ; DCR B; JNZ; DCR C; JNZ; HLT at 0000h): 262,147,017
// instructions and 1,572,889,124 states to HLT, checked on every run.
// items_per_second is emulated instructions per second.
#include <benchmark/benchmark.h>

#include "emu/executor.h"
#include "emu/fast_run.h"

namespace {

constexpr uint8_t kLoop[] = {
    0x0E, 5,           // MVI C,5
    0x06, 200,         // l3: MVI B,200
    0x11, 0x00, 0x00,  // l2: LXI D,0
    0x1B,              // l1: DCX D
    0x7A,              // MOV A,D
    0xB3,              // ORA E
    0xC2, 0x07, 0x00,  // JNZ l1
    0x05,              // DCR B
    0xC2, 0x04, 0x00,  // JNZ l2
    0x0D,              // DCR C
    0xC2, 0x02, 0x00,  // JNZ l3
    0x76,              // HLT
};
constexpr uint64_t kInstructions = 262147017;
constexpr uint32_t kStates = 1572889124;

struct Bench {
    Bench() {
        memory_create(m);
        for (unsigned i = 0; i < sizeof kLoop; ++i) write_byte(m, static_cast<uint16_t>(i), kLoop[i]);
    }
    ~Bench() { memory_destroy(m); }
    MachineState s;
    EmulatedMemory m;
};

bool check(benchmark::State& state, const MachineState& s, uint64_t n) {
    if (n != kInstructions || s.cycle_count != kStates || s.PC != 0x0015 || s.B != 0 || s.C != 0 || s.D != 0 ||
        s.E != 0) {
        state.SkipWithError("wrong instruction or state count");
        return false;
    }
    return true;
}

// execute_instruction called until PC stays.
void BM_Executor(benchmark::State& state) {
    Bench b;
    uint64_t total = 0;
    for (auto _ : state) {
        machine_reset(b.s);
        uint64_t n = 0;
        uint16_t old;
        do {
            old = b.s.PC;
            execute_instruction(b.s, b.m);
            ++n;
        } while (b.s.PC != old);
        if (!check(state, b.s, n)) return;
        total += n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// The full-speed run core with N breakpoints that are never reached.
void BM_FastRun(benchmark::State& state) {
    Bench b;
    BreakpointMap breakpoints;
    breakpoint_map_clear(breakpoints);
    for (int i = 0; i < state.range(0); ++i)
        breakpoint_map_set(breakpoints, static_cast<uint16_t>(0x8000 + 16 * i), true);
    uint64_t total = 0;
    for (auto _ : state) {
        machine_reset(b.s);
        const RunResult r = fast_run(b.s, b.m, breakpoints, [] { return false; });
        if (r.reason != RunStop::stayed || !check(state, b.s, r.instructions)) return;
        total += r.instructions;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// The machine may be shared: five repetitions each, and their median is the
// figure to read.
BENCHMARK(BM_Executor)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_FastRun)
    ->ArgName("breakpoints")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
