// The command line of a batch run: mrdb --batch [OPTIONS] FILE, or
// mrdb --batch --cases CASES.toml [OPTIONS] FILE...
//
// Values are hexadecimal with an optional trailing h (any case); --max is
// decimal. Addresses may be names of NAME.sym (batch_address.h); they are
// kept as written until the program's symbols are known. An option's value
// is the next argument or follows '=' (--pc=100). "--" ends the options.
// The last --load, --pc, --sp, --max and input given count; --set, --break,
// --dump and --expect add up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbg/batch/batch_expect.h"
#include "dbg/batch/batch_registers.h"
#include "emu/cpu_model.h"

struct RegisterSetting {
    SetTarget target;
    uint16_t value;
};

// --set [ADDR]=BYTES: bytes written from the address before the run.
struct MemorySetting {
    std::string address;
    std::vector<uint8_t> bytes;
};

struct DumpText {
    std::string start, end;  // inclusive
};

enum class InputKind : uint8_t { none, file, standard, text };

struct InputSource {
    InputKind kind = InputKind::none;
    std::string value;  // the file name or the text
};

constexpr size_t kMaxBatchBreakpoints = 64;
constexpr uint64_t kDefaultMaxInstructions = 1000000000;

struct BatchOptions {
    std::vector<std::string> files;  // one, or the programs graded by --cases
    CpuModel model = CpuModel::kit;
    std::optional<uint16_t> load;
    std::optional<std::string> pc, sp;
    std::vector<RegisterSetting> registers;  // in the order given
    std::vector<MemorySetting> memory;
    std::vector<std::string> breakpoints;
    std::optional<uint64_t> max_instructions;  // as given; 0 is no limit
    bool cpm = false, trace = false, json = false, raw_console = false;
    bool compare_models = false, no_outside = false;
    std::vector<DumpText> dumps;
    InputSource input;
    std::vector<Expectation> expects;
    std::optional<std::string> cases;
};

// Parses the arguments after --batch. False with a Russian message (without
// the program's name) on the first error.
bool parse_batch_options(int argc, const char* const* argv, BatchOptions& options, std::string& error);

// One --set value, REG=VALUE or [ADDR]=BYTES, added to the settings.
bool parse_setting(std::string_view option, std::string_view text, std::vector<RegisterSetting>& registers,
                   std::vector<MemorySetting>& memory, std::string& error);

// The limit a run gets: the default without --max, none for --max 0.
std::optional<uint64_t> effective_limit(std::optional<uint64_t> max_given);
