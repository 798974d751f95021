// The batch run at full speed on the benchmark loop (DCX D / MOV A,D /
// ORA E / JNZ inside two counted loops), with the outside rule off and on:
// the rule marks the addresses outside the program, so a program that stays
// inside its image runs as fast as without it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "dbg/batch/batch_memory.h"
#include "dbg/batch/batch_run.h"
#include "emu/bench/loop_program.h"

namespace {

const LoopProgram kLoop = loop_program(1, 60);

void BM_BatchRunOutsideRule(benchmark::State& state) {
    OwnedMemory owned;
    EmulatedMemory& m = owned.memory;
    for (uint16_t a = 0; a < kLoop.code.size(); ++a) write_byte(m, a, kLoop.code[a]);
    BreakpointMap loaded;
    breakpoint_map_clear(loaded);
    for (uint16_t a = 0; a < kLoop.code.size(); ++a) breakpoint_map_set(loaded, a, true);
    BatchRunSettings settings(CpuModel::kit);
    settings.loaded = state.range(0) ? &loaded : nullptr;
    BatchOutput out(nullptr, ConsoleShown::kept);
    NoConsoleInput in;
    for (auto _ : state) {
        MachineState s;
        const BatchOutcome r = batch_run(s, m, settings, out, in);
        if (r.stop != BatchStop::hlt || r.instructions != kLoop.instructions) {
            state.SkipWithError("the run did not end at HLT after the loop's instructions");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLoop.instructions));
}
BENCHMARK(BM_BatchRunOutsideRule)->ArgName("outside")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
