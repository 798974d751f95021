// --compare-models: the program run in the kit's model and the exact one
// side by side, instruction by instruction, to the first instruction after
// which PC, SP, a register A-L or a flag S, Z, P, CY differ. AC is not
// compared (the models set it differently on many instructions); memory
// counts through what the program reads back into registers.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dbg/batch/batch_job.h"

struct ModelDifference {
    std::string what;  // "A", "SP", "CY"
    unsigned kit, exact;
    int digits;  // 2 or 4 for registers, 0 for a flag
};

struct ModelComparison {
    bool differ = false;
    uint16_t address = 0;  // of the instruction after which they differ
    std::string text;      // its disassembly
    std::vector<ModelDifference> differences;
    uint64_t instructions = 0;  // compared, that one included
};

// Runs job's program in both models on machines of their own (the job's
// model is ignored), to the first difference or until either run stops.
ModelComparison compare_models(const BatchProgram& program, const BatchJob& job);

// "модели расходятся после 0105h DAA: A 12h и 18h" or that they agree.
std::string comparison_text(const ModelComparison& c);
nlohmann::ordered_json comparison_json(const ModelComparison& c);
