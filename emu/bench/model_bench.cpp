// Emulation speed of the two processor models, single step and full-speed
// run, on two programs at 0000h that end on HLT with the same counts in
// both models (checked on every run):
//   count: the counting loop of executor_bench.cpp (DCX D / MOV A,D / ORA E /
//          JNZ, 262,144,000 times);
//   calls: a loop calling a subroutine that counts in BCD at 0040h (LDA /
//          ACI 1 / DAA / STA / RET), 6,553,600 calls.
// items_per_second is emulated instructions per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "emu/bench/loop_program.h"
#include "emu/executor.h"
#include "emu/fast_run.h"

namespace {

// Each ends on HLT with the same counts in both models.
const LoopProgram kPrograms[] = {
    loop_program(5, 200),
    {{
         0x31, 0x00, 0x01,     // LXI SP,0100h
         0x0E, 5,              // MVI C,5
         0x06, 20,             // l3: MVI B,20
         0x11, 0x00, 0x00,     // l2: LXI D,0
         0xCD, 0x20, 0x00,     // l1: CALL sub
         0x1B,                 // DCX D
         0x7A,                 // MOV A,D
         0xB3,                 // ORA E
         0xC2, 0x0A, 0x00,     // JNZ l1
         0x05,                 // DCR B
         0xC2, 0x07, 0x00,     // JNZ l2
         0x0D,                 // DCR C
         0xC2, 0x05, 0x00,     // JNZ l3
         0x76,                 // HLT
         0,    0,    0,    0,  // 001Ch
         0x3A, 0x40, 0x00,     // sub: LDA 0040h
         0xCE, 0x01,           // ACI 1
         0x27,                 // DAA
         0x32, 0x40, 0x00,     // STA 0040h
         0xC9,                 // RET
     },
     65536318,
     576719434,
     0x001B},
};

struct Bench {
    explicit Bench(const LoopProgram& p) : program(p) { memory_create(m); }
    ~Bench() { memory_destroy(m); }
    void reset() {
        machine_reset(s);
        for (unsigned a = 0; a < 0x200; ++a) write_byte(m, static_cast<uint16_t>(a), 0);
        for (size_t i = 0; i < program.code.size(); ++i) write_byte(m, static_cast<uint16_t>(i), program.code[i]);
    }
    bool check(benchmark::State& state, uint64_t n) const {
        if (n != program.instructions || s.cycle_count != program.states || s.PC != program.hlt_address) {
            state.SkipWithError("wrong instruction or state count");
            return false;
        }
        return true;
    }
    const LoopProgram& program;
    MachineState s;
    EmulatedMemory m;
};

CpuModel model_of(const benchmark::State& state) { return state.range(1) ? CpuModel::exact : CpuModel::kit; }

// execute_instruction with the model, called until PC stays.
void BM_ModelExecutor(benchmark::State& state) {
    Bench b(kPrograms[state.range(0)]);
    const CpuModel model = model_of(state);
    uint64_t total = 0;
    for (auto _ : state) {
        b.reset();
        uint64_t n = 0;
        uint16_t old;
        do {
            old = b.s.PC;
            execute_instruction(b.s, b.m, model);
            ++n;
        } while (b.s.PC != old);
        if (!b.check(state, n)) return;
        total += n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// The full-speed engine in the model, nothing marked, in slices of 2^20.
void BM_ModelFastRun(benchmark::State& state) {
    Bench b(kPrograms[state.range(0)]);
    const CpuModel model = model_of(state);
    static RunMarks none;
    run_marks_clear(none);
    uint64_t total = 0;
    for (auto _ : state) {
        b.reset();
        uint64_t n = 0;
        FastRun r;
        do {
            r = fast_run(b.s, b.m, none, 1u << 20, model);
            n += r.instructions;
        } while (r.end == RunEnd::counted);
        if (r.end != RunEnd::stayed || !b.check(state, n)) return;
        total += n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// program 0: count, 1: calls; exact 0: the kit's model, 1: the exact one.
// Five repetitions each, and their median is the figure to read.
void model_args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"program", "exact"});
    for (int program = 0; program < 2; ++program)
        for (int exact = 0; exact < 2; ++exact) b->Args({program, exact});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
}

BENCHMARK(BM_ModelExecutor)->Apply(model_args);
BENCHMARK(BM_ModelFastRun)->Apply(model_args);

}  // namespace

BENCHMARK_MAIN();
