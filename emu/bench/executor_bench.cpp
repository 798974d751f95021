// Emulation speed on the benchmark loop (MVI C,5; MVI B,200; LXI D,0; DCX D;
// MOV A,D; ORA E; JNZ; DCR B; JNZ; DCR C; JNZ; HLT at 0000h): 262,147,017
// instructions and 1,572,889,124 states to HLT, checked on every run.
// items_per_second is emulated instructions per second.
#include <benchmark/benchmark.h>

#include "emu/bench/loop_program.h"
#include "emu/executor.h"
#include "emu/fast_run.h"
#include "emu/throttled_poll.h"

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

CpuModel model_of(int64_t exact) { return exact ? CpuModel::exact : CpuModel::kit; }

// The single step until PC stays, as the trace runs it: the model chosen
// once, the step compiled into the loop.
template <CpuModel M>
uint64_t steps_to_halt(Bench& b) {
    uint64_t n = 0;
    uint16_t old;
    do {
        old = b.s.PC;
        execute_instruction<M>(b.s, b.m);
        ++n;
    } while (b.s.PC != old);
    return n;
}

void BM_Executor(benchmark::State& state) {
    Bench b;
    const CpuModel model = model_of(state.range(0));
    uint64_t total = 0;
    for (auto _ : state) {
        machine_reset(b.s);
        const uint64_t n =
            model == CpuModel::exact ? steps_to_halt<CpuModel::exact>(b) : steps_to_halt<CpuModel::kit>(b);
        if (!check(state, b.s, n)) return;
        total += n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// One call of execute_instruction per instruction, the model asked each
// time, as a single step (F7) makes it.
void BM_ExecutorCall(benchmark::State& state) {
    Bench b;
    const CpuModel model = model_of(state.range(0));
    uint64_t total = 0;
    for (auto _ : state) {
        machine_reset(b.s);
        uint64_t n = 0;
        uint16_t old;
        do {
            old = b.s.PC;
            execute_instruction(b.s, b.m, model);
            ++n;
        } while (b.s.PC != old);
        if (!check(state, b.s, n)) return;
        total += n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// The full-speed engine with N marked addresses that are never reached, in
// slices between key tests as the debugger's run takes it.
void BM_FastRun(benchmark::State& state) {
    Bench b;
    const CpuModel model = model_of(state.range(1));
    static RunMarks marks;
    run_marks_clear(marks);
    for (int i = 0; i < state.range(0); ++i) run_marks_add(marks, static_cast<uint16_t>(0x8000 + 16 * i), 1);
    uint64_t total = 0;
    for (auto _ : state) {
        machine_reset(b.s);
        ThrottledPoll poll([] { return false; });
        uint64_t n = 0;
        FastRun r;
        do {
            r = fast_run(b.s, b.m, marks, poll.interval(), model);
            n += r.instructions;
            if (r.end == RunEnd::counted) poll.expired();
        } while (r.end == RunEnd::counted);
        if (r.end != RunEnd::stayed || !check(state, b.s, n)) return;
        total += n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// The machine may be shared: five repetitions each, and their median is the
// figure to read.
BENCHMARK(BM_Executor)
    ->ArgName("exact")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_ExecutorCall)
    ->ArgName("exact")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_FastRun)
    ->ArgNames({"breakpoints", "exact"})
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({0, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
