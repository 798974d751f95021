// A test-case file of --cases, TOML:
//
//   exact = true                # optional, for every case; so are max and cpm
//   [[case]]
//   name = "сумма 1..10"
//   set = ["[n]=0Ah", "A=00h"]  # as --set
//   input = "10\n"              # as --input-text
//   max = 100000                # as --max
//   pc = "start"                # as --pc
//   break = ["done"]            # as --break
//   expect = ["A=37h", "stop=hlt", "console=Сумма: 55\n"]
//
// A case's keys override the command line's options and the file's own; its
// lists (set, break, expect) add to the command line's. Unknown keys are
// errors, so a misspelt one cannot make a case pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbg/batch/batch_options.h"

struct BatchCase {
    std::string name;
    int line = 0;  // of its [[case]]
    std::optional<CpuModel> model;
    std::optional<bool> cpm;
    std::optional<uint64_t> max_instructions;
    std::optional<std::string> pc;
    std::optional<std::string> input;  // UTF-8 as written
    std::vector<RegisterSetting> registers;
    std::vector<MemorySetting> memory;
    std::vector<std::string> breakpoints;
    std::vector<Expectation> expects;
};

struct CaseFileError {
    int line = 0;  // 1-based; 0 for the whole file
    std::string message;
};

// The cases of text; false with the first error.
bool parse_case_file(std::string_view text, std::vector<BatchCase>& cases, CaseFileError& error);

// Reads and parses path; false with a whole Russian message ("FILE: строка N: ...").
bool read_case_file(const std::string& path, std::vector<BatchCase>& cases, std::string& error);

// The options of one case: options with the case's keys applied.
BatchOptions case_options(const BatchOptions& options, const BatchCase& c);
