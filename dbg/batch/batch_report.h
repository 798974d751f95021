// Texts of a batch run: the trace line, the final state as text or JSON.
//
//   A=05 B=00 C=00 D=00 E=00 H=00 L=00 F=02 SP=FE00 PC=0102 S=0 Z=0 AC=0 P=0 CY=0
//   P80=00 P81=00 P83=00
//   cycles=17 instructions=2 stop=hlt
//   0100: 3E 05 76
#pragma once

#include <string>
#include <vector>

#include "dbg/batch/batch_options.h"
#include "dbg/batch/batch_run.h"

// Registers, PC and flags (carry as CY, so it does not read as register C).
std::string batch_state_text(const MachineState& s);

// "0100  MVI  A, 05      " and the state after the instruction.
std::string batch_trace_line(uint16_t address, const char* text, const MachineState& after);

// The final state; each line ends with a line end.
std::string batch_final_text(const MachineState& s, const BatchOutcome& r, const std::vector<DumpRange>& dumps,
                             const EmulatedMemory& m);
// The final state as one JSON object and a line end.
std::string batch_final_json(const MachineState& s, const BatchOutcome& r, const std::vector<DumpRange>& dumps,
                             const EmulatedMemory& m);
