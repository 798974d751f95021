// Fuzzes restoring the saved state from arbitrary files.
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/memory_file.h"
#include "dbg/machine/saved_state.h"
#include "emu/machine_state.h"

namespace {
MemoryFile* file = nullptr;  // the saved state, in memory
DebuggerModel* model = nullptr;
constexpr int kDelayAt = 23;  // the trace delay's two bytes
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!file) {
        file = new MemoryFile;
        if (file->path().empty()) std::abort();
        model = new DebuggerModel;
    }
    if (!file->assign(data, size)) std::abort();
    machine_reset(model->state);
    model->trace = TraceOptions{};
    model->clear_breakpoints();
    for (uint16_t a : {0x0100, 0x0200, 0x0300}) model->toggle_breakpoint(a);
    model->code = CodeView{};
    model->cpu = CpuModel::exact;  // a restore always sets it
    int taken = saved_state_load(*model, file->path().c_str());
    if (taken < 0 || taken > kSavedStateSize || (size <= kSavedStateSize && taken != static_cast<int>(size)))
        std::abort();
    // A restore never touches what the file does not hold.
    if (model->breakpoints().count != 3 || model->code.follow_margin != 4 || model->state.last_opcode != 0)
        std::abort();
    // The model byte restores the real model for 1 only; a file without it the kit's.
    const bool exact = taken > kSavedStateModelAt && data[kSavedStateModelAt] == 1;
    if (model->cpu != (exact ? CpuModel::exact : CpuModel::kit)) std::abort();
    uint8_t round[kSavedStateSize];
    saved_state_encode(model->state, model->trace, model->cpu, round);
    if (taken == kSavedStateSize) {
        // The file's bytes come back, but for a trace delay out of range,
        // which is read as the dialog's default.
        uint8_t want[kSavedStateSize];
        std::copy(data, data + kSavedStateSize, want);
        const uint16_t delay = trace_delay_in_range(static_cast<uint16_t>(data[kDelayAt] | data[kDelayAt + 1] << 8));
        want[kDelayAt] = static_cast<uint8_t>(delay & 0xFF);
        want[kDelayAt + 1] = static_cast<uint8_t>(delay >> 8);
        for (int i = 0; i < kSavedStateModelAt; ++i)
            if (round[i] != want[i]) std::abort();
    }
    if (round[kSavedStateModelAt] != (exact ? 1 : 0)) std::abort();
    return 0;
}
