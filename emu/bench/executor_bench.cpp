// Emulation speed on the benchmark loop (MVI C,5; MVI B,200; LXI D,0; DCX D;
// MOV A,D; ORA E; JNZ; DCR B; JNZ; DCR C; JNZ; HLT at 0000h): 262,147,017
// instructions and 1,572,889,124 states to HLT, checked on every run.
// items_per_second is emulated instructions per second.
#include <benchmark/benchmark.h>

#include "emu/bench/loop_program.h"
#include "emu/executor.h"
#include "emu/fast_run.h"

namespace {

const LoopProgram kLoop = loop_program(5, 200);

struct Bench {
    Bench() {
        memory_create(m);
        for (size_t i = 0; i < kLoop.code.size(); ++i) write_byte(m, static_cast<uint16_t>(i), kLoop.code[i]);
    }
    ~Bench() { memory_destroy(m); }
    MachineState s;
    EmulatedMemory m;
};

bool check(benchmark::State& state, const MachineState& s, uint64_t n) {
    if (n != kLoop.instructions || s.cycle_count != kLoop.states || s.PC != kLoop.hlt_address || s.B != 0 || s.C != 0 ||
        s.D != 0 || s.E != 0) {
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
