// Fuzzes the debug file loader on arbitrary files, with PC anywhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dbg/loader.h"
#include "dbg/memory_window.h"
#include "emu/machine_state.h"
#include "tui/memory_file.h"
#include "tui/headless_backend.h"

namespace {
MemoryFile* file = nullptr;  // the debug file, in memory
HeadlessScreen* screen = nullptr;
MemoryWindow* window = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!screen) {
        file = new MemoryFile;
        if (file->path().empty()) std::abort();
        screen = new HeadlessScreen;
        window = memory_window_create();
    }
    // The first two bytes give PC; the rest is the file.
    if (size >= 2) {
        machine.PC = static_cast<uint16_t>(data[0] | data[1] << 8);
        data += 2;
        size -= 2;
    }
    if (!file->assign(data, size)) std::abort();
    const MachineState before = machine;
    load_program(file->path(), window);
    if (machine.PC != before.PC || machine.SP != before.SP || machine.A != before.A) std::abort();
    return 0;
}
