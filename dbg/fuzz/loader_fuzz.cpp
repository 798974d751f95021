// Fuzzes the debug file loader on arbitrary files, with PC anywhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dbg/loader.h"
#include "dbg/memory_window.h"
#include "emu/machine_state.h"
#include "test_support/temp_dir.h"
#include "tui/headless_backend.h"

namespace {
std::string path;
HeadlessScreen* screen = nullptr;
MemoryWindow* window = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!screen) {
        static TempDir dir("loader_fuzz");
        if (dir.path().empty()) std::abort();
        path = dir.path() + "/prog.dbg";
        screen = new HeadlessScreen;
        window = memory_window_create();
    }
    // The first two bytes give PC; the rest is the file.
    if (size >= 2) {
        machine.PC = static_cast<uint16_t>(data[0] | data[1] << 8);
        data += 2;
        size -= 2;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const MachineState before = machine;
    load_program(path, window);
    if (machine.PC != before.PC || machine.SP != before.SP || machine.A != before.A) std::abort();
    return 0;
}
