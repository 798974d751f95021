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
DebuggerModel* model = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!screen) {
        static TempDir dir("loader_fuzz");
        if (dir.path().empty()) std::abort();
        path = dir.path() + "/prog.dbg";
        screen = new HeadlessScreen;
        model = new DebuggerModel;
    }
    // The first two bytes give PC; the rest is the file.
    if (size >= 2) {
        model->state.PC = static_cast<uint16_t>(data[0] | data[1] << 8);
        data += 2;
        size -= 2;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const MachineState before = model->state;
    load_program(path, model->memory, model->state.PC);
    const MachineState& after = model->state;
    if (after.PC != before.PC || after.SP != before.SP || after.A != before.A) std::abort();
    return 0;
}
