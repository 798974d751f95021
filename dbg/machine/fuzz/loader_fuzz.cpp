// Fuzzes the debug file loader on arbitrary files, with PC anywhere.
#include <cstdint>
#include <cstdlib>

#include "base/memory_file.h"
#include "dbg/machine/debugger_model.h"
#include "dbg/machine/loader.h"
#include "emu/machine_state.h"

namespace {
MemoryFile* file = nullptr;  // the debug file, in memory
DebuggerModel* model = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!file) {
        file = new MemoryFile;
        if (file->path().empty()) std::abort();
        model = new DebuggerModel;
    }
    // The first two bytes give PC; the rest is the file.
    if (size >= 2) {
        model->state.PC = static_cast<uint16_t>(data[0] | data[1] << 8);
        data += 2;
        size -= 2;
    }
    if (!file->assign(data, size)) std::abort();
    const MachineState before = model->state;
    load_program(file->path(), model->memory, model->state.PC);
    const MachineState& after = model->state;
    if (after.PC != before.PC || after.SP != before.SP || after.A != before.A) std::abort();
    return 0;
}
