// Fuzzes the case-file reader on arbitrary text: it must accept or refuse
// with a message and a line inside the text, and every case it accepts must
// be usable as options.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dbg/batch/batch_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<BatchCase> cases;
    CaseFileError error;
    if (parse_case_file(text, cases, error)) {
        if (cases.empty()) std::abort();
        for (const BatchCase& c : cases) {
            if (c.breakpoints.size() > kMaxBatchBreakpoints) std::abort();
            const BatchOptions o = case_options(BatchOptions{}, c);
            if (o.expects.size() != c.expects.size()) std::abort();
        }
    } else {
        if (error.message.empty() || error.line < 0) std::abort();
        size_t lines = 1;
        for (char ch : text) lines += ch == '\n';
        if (static_cast<size_t>(error.line) > lines + 1) std::abort();
    }
    return 0;
}
