// The command line of a batch run: mrdb --batch [OPTIONS] FILE.
//
// Addresses and register values are hexadecimal with an optional trailing h
// (any case); --max is decimal. An option's value is the next argument or
// follows '=' (--pc=100). "--" ends the options. The last --load, --pc,
// --sp and --max given count; --set, --break and --dump add up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emu/cpu_model.h"

// What --set can name, with its width.
enum class SetTarget : uint8_t { A, B, C, D, E, H, L, F, SP, PC, P80, P81, P83 };

struct RegisterSetting {
    SetTarget target;
    uint16_t value;
};

struct DumpRange {
    uint16_t start, end;  // inclusive, start <= end
};

constexpr size_t kMaxBatchBreakpoints = 64;

struct BatchOptions {
    std::string file;
    CpuModel model = CpuModel::kit;
    std::optional<uint16_t> load, pc, sp;
    std::vector<RegisterSetting> sets;  // in the order given
    std::vector<uint16_t> breakpoints;
    std::optional<uint64_t> max_instructions;
    bool cpm = false, trace = false, json = false;
    std::vector<DumpRange> dumps;
};

// Parses the arguments after --batch. False with a Russian message (without
// the program's name) on the first error.
bool parse_batch_options(int argc, const char* const* argv, BatchOptions& options, std::string& error);

// A 16-bit hexadecimal value, optional trailing h; false when empty, not hex
// or above FFFFh.
bool parse_hex_value(std::string_view text, uint32_t limit, uint16_t& value);

// The register or latch of a --set name (any case).
bool parse_set_target(std::string_view name, SetTarget& target);
// Largest value of the target: FFh or FFFFh.
uint32_t set_target_limit(SetTarget target);
