// The debugger's full-speed run on the headless backend: the run loop with
// its stop test, throttled key poll and breakpoint test, on the benchmark
// loop program (DCX D / MOV A,D / ORA E / JNZ inside two counted loops),
// with no breakpoints and with 10 breakpoints that are never reached.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dbg/app/bench/loop_program.h"
#include "dbg/app/debugger.h"
#include "dbg/app/run_control.h"
#include "dbg/testing/window_test_support.h"
#include "dbg/windows/code_window.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "emu/machine_state.h"
#include "tui/headless_backend.h"

namespace {

const LoopProgram kLoop = loop_program(1, 100);

// The debugger on the headless screen with its four windows, as the runs
// redraw them.
struct BenchDebugger {
    BenchDebugger() {
        d.memory = memory_window_create(d.model, kit_memory_shape(), nullptr);
        d.registers = register_window_create(d.model, 16, 5, nullptr);
        d.ports = ports_window_create(d.model, 2, 35, nullptr);
        d.code = code_window_create(d.model, kKitLayout.code, nullptr);
    }
    ~BenchDebugger() {
        memory_window_destroy(d.memory, Disposal::delete_object);
        ports_window_destroy(d.ports, Disposal::delete_object);
        register_window_destroy(d.registers, Disposal::delete_object);
        code_window_destroy(d.code, Disposal::delete_object);
    }
    HeadlessScreen screen;
    Debugger d;
};

void BM_FullSpeedRun(benchmark::State& state) {
    BenchDebugger bench;
    Debugger& d = bench.d;
    for (uint16_t a = 0; a < kLoop.code.size(); ++a) write_byte(d.model.memory, a, kLoop.code[a]);
    for (int i = 0; i < state.range(0); ++i) d.model.toggle_breakpoint(static_cast<uint16_t>(0x4000 + 0x101 * i));
    MachineState& machine = d.model.state;
    for (auto _ : state) {
        machine.PC = 0;
        machine.cycle_count = 0;
        full_speed_run(d);
        if (machine.PC != kLoop.hlt_address || machine.cycle_count != kLoop.states) {
            state.SkipWithError("the run did not end at HLT with the expected cycle count");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLoop.instructions));
}

// F8 on CALL 0100h at 0200h: the subroutine is the benchmark loop moved to
// 0100h and ended by RET instead of HLT, so the step over runs the same
// instructions (and one CALL and RET more) as the full-speed run.
std::vector<uint8_t> loop_subroutine() {
    std::vector<uint8_t> code = kLoop.code;
    for (const size_t jump_high : {0x0Cu, 0x10u, 0x14u}) code[jump_high] = 0x01;  // the JNZ targets into 01xxh
    code.at(kLoop.hlt_address) = 0xC9;                                            // RET for HLT
    return code;
}
const uint8_t kCall[] = {0xCD, 0x00, 0x01};

void BM_StepOverLongCall(benchmark::State& state) {
    BenchDebugger bench;
    Debugger& d = bench.d;
    const std::vector<uint8_t> subroutine = loop_subroutine();
    for (uint16_t a = 0; a < subroutine.size(); ++a)
        write_byte(d.model.memory, static_cast<uint16_t>(0x0100 + a), subroutine[a]);
    for (uint16_t a = 0; a < 3; ++a) write_byte(d.model.memory, static_cast<uint16_t>(0x0200 + a), kCall[a]);
    MachineState& machine = d.model.state;
    for (auto _ : state) {
        machine.PC = 0x0200;
        machine.SP = 0xF000;
        machine.cycle_count = 0;
        step_over(d);
        if (machine.PC != 0x0203 || machine.SP != 0xF000) {
            state.SkipWithError("the step over did not stop after the call");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (kLoop.instructions + 1)));
}

}  // namespace

BENCHMARK(BM_StepOverLongCall)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The machine may be shared: five repetitions each, and their median is the
// figure to read.
BENCHMARK(BM_FullSpeedRun)
    ->ArgName("breakpoints")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

BENCHMARK_MAIN();
