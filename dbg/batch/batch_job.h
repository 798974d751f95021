// One run of a batch session with every address known: the options (and a
// case's keys) resolved against a program's names, then run on a machine of
// its own.
//
//   BatchJob job;
//   if (!make_batch_job(options, program, job, error)) ...
//   JobRun r = run_batch_job(program, job, memory, out);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dbg/batch/batch_expect.h"
#include "dbg/batch/batch_options.h"
#include "dbg/batch/batch_output.h"
#include "dbg/batch/batch_program.h"
#include "dbg/batch/batch_run.h"

struct DumpRange {
    uint16_t start, end;  // inclusive, start <= end
};

struct PlacedBytes {
    uint16_t address;
    std::vector<uint8_t> bytes;  // wrapping at FFFFh
};

struct BatchJob {
    CpuModel model = CpuModel::kit;
    bool cpm = false, trace = false;
    bool outside_rule = true;
    std::optional<uint64_t> max_instructions;
    uint16_t pc = 0, sp = 0;
    std::vector<RegisterSetting> registers;
    std::vector<PlacedBytes> memory;
    std::vector<uint16_t> breakpoints;
    std::vector<DumpRange> dumps;
    std::string input;  // console input, CP866 with 0Dh line ends
    std::vector<Expectation> expects;
};

// The job of options for program; false with a Russian message when an
// address or name does not resolve. input is left empty.
bool make_batch_job(const BatchOptions& options, const BatchProgram& program, BatchJob& job, std::string& error);

struct JobRun {
    MachineState state;
    BatchOutcome outcome;
    std::vector<ExpectResult> expects;
    bool expectations_met = true;
};

// Clears memory, places the program and the --set bytes, runs. memory must be
// available; it holds the final memory afterwards.
JobRun run_batch_job(const BatchProgram& program, const BatchJob& job, EmulatedMemory& memory, BatchOutput& out);

// Sets up memory and state as run_batch_job does, without running.
void prepare_batch_machine(const BatchProgram& program, const BatchJob& job, EmulatedMemory& memory,
                           MachineState& state);

// True for the stops of a run that did not end by itself.
bool stop_is_forced(BatchStop stop);

// The exit status of one run: 3 an expectation failed, 2 forced, else 0.
int job_status(const JobRun& run);
