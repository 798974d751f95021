// Fuzzes the --batch command-line parser: the input split at NUL bytes into
// arguments. It must accept or refuse with a message, and what it accepts
// must be consistent.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dbg/batch/batch_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back().push_back(static_cast<char>(data[i]));
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    BatchOptions options;
    std::string error;
    if (parse_batch_options(static_cast<int>(argv.size()), argv.data(), options, error)) {
        if (options.files.empty() || (!options.cases && options.files.size() != 1)) std::abort();
        for (const DumpText& d : options.dumps)
            if (d.start.empty() || d.end.empty()) std::abort();
        if (options.breakpoints.size() > kMaxBatchBreakpoints) std::abort();
        for (const RegisterSetting& s : options.registers)
            if (s.value > set_target_limit(s.target)) std::abort();
        for (const MemorySetting& m : options.memory)
            if (m.bytes.empty() || m.address.empty()) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
