// Texts of a batch run: the trace line, the final state as text or JSON.
//
//   A=05 B=00 C=00 D=00 E=00 H=00 L=00 F=02 SP=FE00 PC=0102 S=0 Z=0 AC=0 P=0 CY=0
//   P80=00 P81=00 P83=00
//   cycles=17 instructions=2 stop=hlt
//   0100: 3E 05 76
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dbg/batch/batch_job.h"

// Registers, PC and flags (carry as CY, so it does not read as register C).
std::string batch_state_text(const MachineState& s);

// "0100  MVI  A, 05      " and the state after the instruction, without a line end.
std::string batch_trace_line(uint16_t address, const char* text, const MachineState& after);

// The final state; each line ends with a line end.
std::string batch_final_text(const MachineState& s, const BatchOutcome& r, const std::vector<DumpRange>& dumps,
                             const EmulatedMemory& m);

// The final state as one JSON object, with what out kept: the console, the
// trace lines (when traced), the functions not served and the expectations.
nlohmann::ordered_json batch_final_json(const JobRun& run, const BatchJob& job, const EmulatedMemory& m,
                                        const BatchOutput& out);

// The expectations' results as a JSON array.
nlohmann::ordered_json expect_json(const std::vector<ExpectResult>& results);

// A JSON document as one line with its line end; text that is not UTF-8
// (a file name) has its bad bytes replaced.
std::string json_line(const nlohmann::ordered_json& doc);

// "0Fh, 14h": the numbers of the console functions not served.
std::string bdos_numbers_text(const std::vector<uint8_t>& functions);
