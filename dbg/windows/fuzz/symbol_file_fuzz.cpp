// Fuzzes the NAME.sym reader on arbitrary text: it must accept or refuse
// without fault; what it accepts must answer the look-ups the debugger makes
// and list the code with its labels within the window's width.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dbg/machine/debugger_model.h"
#include "dbg/machine/symbol_file.h"
#include "dbg/windows/code_text.h"
#include "dbg/windows/symbol_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DebuggerModel model;  // made once: the memory is the costly part
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<SymbolTable> table = parse_symbol_file(text);
    if (!table) return 0;
    for (const Symbol& s : table->labels) {
        const Symbol* first = label_at(*table, s.value);
        if (!first || first->value != s.value) std::abort();
        if (!label_named(*table, symbol_screen_text(s.name))) std::abort();
    }
    for (const Symbol& s : table->constants) (void)symbol_screen_text(s.name);
    // A jump, a call and an LXI to each of the first labels, listed as the code window lists them.
    model.symbols = std::move(*table);
    model.show_labels = true;
    size_t shown = 0;
    for (const Symbol& s : model.symbols.labels) {
        if (++shown > 8) break;
        for (const uint8_t op : {0xC3, 0xCD, 0x21}) {
            write_byte(model.memory, 0, op);
            write_byte(model.memory, 1, s.value & 0xFF);
            write_byte(model.memory, 2, s.value >> 8);
            const CodeText t = code_text(model, 0, 19);
            if (t.text.size() > 19 || t.next != 3) std::abort();
        }
    }
    return 0;
}
