// The run of a batch session on its own machine: the one run core
// (dbg/machine/run_core.h) at full speed, or one instruction at a time with
// --trace, the CP/M console's calls served on the way.
//
//   BatchRunSettings settings(CpuModel::kit);
//   settings.cpm = true;
//   settings.breakpoints = {0x0120};
//   BatchOutput out(stdout, ConsoleShown::text);
//   TextConsoleInput in(console_input_bytes("10\n"));
//   BatchOutcome r = batch_run(state, memory, settings, out, in);
//
// Stops: hlt (HLT at the PC that stayed), stuck (an unassigned opcode of
// the kit's model, which does not move PC), self-jump (any other instruction
// that left PC in place: a JMP, Jcc, CALL, Ccc, RET, RST or PCHL to itself),
// breakpoint (PC reached one; the starting instruction always runs), limit
// (max instructions executed), warm-boot (CP/M on: PC reached 0000h, or
// function 0), outside (the rule on: PC reached an address that was neither
// loaded nor written since the start, the starting PC included). A
// breakpoint at 0000h or 0005h wins over the console.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dbg/batch/batch_output.h"
#include "dbg/machine/console_input.h"
#include "emu/breakpoint_map.h"
#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

enum class BatchStop : uint8_t { hlt, self_jump, stuck, breakpoint, limit, warm_boot, outside };

const char* batch_stop_name(BatchStop stop);

struct BatchRunSettings {
    explicit BatchRunSettings(CpuModel model_) : model(model_) {}  // the model is always named

    CpuModel model;
    bool cpm = false;
    bool trace = false;  // one line per instruction to out, one at a time
    std::optional<uint64_t> max_instructions;
    std::vector<uint16_t> breakpoints;
    // The addresses loaded (the image with its gaps, the CP/M page, --set
    // bytes); null turns the outside rule off.
    const BreakpointMap* loaded = nullptr;
};

struct BatchOutcome {
    BatchStop stop;
    uint64_t instructions;               // the console's calls count one each
    uint64_t cycles;                     // not cut at 32 bits, unlike s.cycle_count
    std::vector<uint8_t> bdos_unserved;  // console functions called and not served, ascending
};

// Runs from s.PC. Memory must be available.
BatchOutcome batch_run(MachineState& s, EmulatedMemory& m, const BatchRunSettings& settings, BatchOutput& out,
                       ConsoleInput& in);
