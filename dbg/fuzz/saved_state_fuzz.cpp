// Fuzzes restoring the saved state from arbitrary files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dbg/saved_state.h"
#include "emu/machine_state.h"
#include "tui/memory_file.h"

namespace {
MemoryFile* file = nullptr;  // the saved state, in memory
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!file) {
        file = new MemoryFile;
        if (file->path().empty()) std::abort();
    }
    if (!file->assign(data, size)) std::abort();
    machine_reset(machine);
    machine.breakpoint_count = 3;
    int taken = saved_state_load(file->path().c_str());
    if (taken < 0 || taken > kSavedStateSize || (size <= kSavedStateSize && taken != static_cast<int>(size)))
        std::abort();
    // A restore never touches what the file does not hold.
    if (machine.breakpoint_count != 3 || machine.follow_margin != 4) std::abort();
    uint8_t round[kSavedStateSize];
    saved_state_encode(machine, round);
    if (taken == kSavedStateSize)
        for (int i = 0; i < kSavedStateSize; ++i)
            if (round[i] != data[i]) std::abort();
    return 0;
}
