// Fuzzes the source views on an arbitrary source text: its first two bytes
// give the origin and every line that is not empty places bytes from there
// on, two and more apart. The three views must give exactly the rows asked
// for, each as wide as the window, and moving through the source (Up, Down,
// a PC anywhere) must end.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/source_view.h"
#include "dbg/windows/code_rows.h"

namespace {

void check_rows(const DebuggerModel& m) {
    for (CodeViewKind view : {CodeViewKind::disassembly, CodeViewKind::source, CodeViewKind::mixed}) {
        const std::vector<CodeRow> rows = code_rows(m, view, m.code.top_line, 10, 25);
        if (rows.size() != 10) std::abort();
        for (const CodeRow& r : rows)
            if (r.text.size() != 25) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DebuggerModel model;  // made once: the memory is the costly part
    if (size < 2) return 0;
    const uint16_t origin = static_cast<uint16_t>(data[0] << 8 | data[1]);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<SourceLine> placed;
    uint32_t address = origin, line = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        ++line;
        if (i > 0 && text[i - 1] != '\n') placed.push_back({line, static_cast<uint16_t>(address)});
        address += 2 + static_cast<unsigned char>(text[i - (i > 0)]) % 3;
    }
    model.source = program_source_make(text, placed, address);
    model.code = CodeView{};
    model.code.top_line = origin;
    model.state.PC = static_cast<uint16_t>(origin + 2);
    check_rows(model);
    for (int step = 0; step < 40; ++step) {
        const int move = step < 20 ? 1 : -1;
        if (!source_view_scroll(model.code, model.source, move)) break;
        check_rows(model);
    }
    model.code.top_line = origin;
    for (int step = 0; step < 40 && mixed_view_scroll(model.code, model.source, 1); ++step) check_rows(model);
    return 0;
}
