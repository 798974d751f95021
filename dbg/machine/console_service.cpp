#include "dbg/machine/console_service.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dbg/machine/cpm_console.h"

namespace {

constexpr uint8_t kReadCharacter = 1, kReadLine = 10;

// The call made on the model's console; false for the warm boot. Output
// goes through a memory stream onto console.output; the input functions
// read what was typed.
bool serve_call(DebuggerModel& model) {
    MachineState& s = model.state;
    ModelConsole& c = model.console;
    const uint8_t function = s.C;
    const auto next = [&c]() -> int {
        return c.consumed < c.input.size() ? static_cast<uint8_t>(c.input[c.consumed++]) : -1;
    };
    const bool ready = c.consumed < c.input.size();
    char* text = nullptr;
    size_t length = 0;
    std::FILE* stream = open_memstream(&text, &length);
    if (!stream) return true;
    CpmCall result = CpmCall::returned;
    {
        ConsoleOutput out(stream);
        switch (s.C) {
        case 1: {
            const int ch = next();
            const uint8_t a = ch < 0 ? 0x1A : static_cast<uint8_t>(ch);
            if (ch >= 0) out.put(a);
            s.C = 0xFF;  // served below as a function that writes nothing
            result = cpm_console_call(s, model.memory, model.cpu, out);
            s.A = a;
            break;
        }
        case 6:
        case 11: {
            const uint8_t f = s.C, e = s.E;
            uint8_t a = 0;
            if (f == 11 || e == 0xFE) a = ready ? 0xFF : 0x00;
            else if (e == 0xFF) a = ready ? static_cast<uint8_t>(next()) : 0x00;
            else out.put(e);
            s.C = 0xFF;
            result = cpm_console_call(s, model.memory, model.cpu, out);
            s.A = a;
            break;
        }
        case 10: {
            const uint16_t buffer = pair(s.D, s.E);
            const uint8_t size = read_byte(model.memory, buffer);
            uint8_t count = 0;
            while (count < size) {
                const int ch = next();
                if (ch < 0 || ch == 0x0D) break;
                write_byte(model.memory, static_cast<uint16_t>(buffer + 2 + count), static_cast<uint8_t>(ch));
                out.put(static_cast<uint8_t>(ch));
                ++count;
            }
            write_byte(model.memory, static_cast<uint16_t>(buffer + 1), count);
            out.write("\r\n");
            s.C = 0xFF;
            result = cpm_console_call(s, model.memory, model.cpu, out);
            break;
        }
        default: result = cpm_console_call(s, model.memory, model.cpu, out); break;
        }
        out.flush();
    }
    s.C = function;
    std::fclose(stream);
    c.output.append(text, length);
    std::free(text);
    return result != CpmCall::warm_boot;
}

// The bytes function 10 may write: the count and the line after the size.
std::vector<ByteWrite> line_buffer(const DebuggerModel& model) {
    const uint16_t buffer = pair(model.state.D, model.state.E);
    const unsigned size = read_byte(model.memory, buffer);
    std::vector<ByteWrite> bytes;
    for (unsigned i = 1; i <= size + 1; ++i) {
        const auto a = static_cast<uint16_t>(buffer + i);
        bytes.push_back({a, read_byte(model.memory, a)});
    }
    return bytes;
}

}  // namespace

bool console_call_waits(const DebuggerModel& model) {
    const uint8_t f = model.state.C;
    return (f == kReadCharacter || f == kReadLine) && model.console.consumed >= model.console.input.size();
}

ConsoleWanted console_wanted(const DebuggerModel& model) {
    if (model.state.C != kReadLine) return {false, 1};
    return {true, read_byte(model.memory, pair(model.state.D, model.state.E))};
}

ServiceResult model_console_call(DebuggerModel& model) {
    if (console_call_waits(model)) return ServiceResult::waiting;
    UndoHistory& h = model.history;
    const bool step_entry = model.state.C == kReadLine && !h.run_open && !h.entries.empty();
    const std::vector<ByteWrite> old = step_entry ? line_buffer(model) : std::vector<ByteWrite>{};
    if (!serve_call(model)) return ServiceResult::ended;
    for (const ByteWrite& w : old)
        if (read_byte(model.memory, w.address) != w.old_value) {
            h.entries.back().run_writes.push_back(w);
            ++h.run_bytes;
        }
    return ServiceResult::served;
}

bool cpm_entry_unused(const EmulatedMemory& m) {
    const uint8_t op = read_byte(m, kCpmEntry);
    if (op == 0x00) return true;
    const uint16_t target = pair(read_byte(m, kCpmEntry + 2), read_byte(m, kCpmEntry + 1));
    return op == 0xC3 && target == kCpmMemoryTop;
}

void ConsoleRules::apply(RunRules& rules) const {
    if (!model_.console.enabled) {
        if (cpm_entry_unused(model_.memory)) rules.end_points.push_back(kCpmEntry);
        return;
    }
    rules.end_points.push_back(kCpmWarmBoot);
    rules.service = RunService{kCpmEntry, service_, true};
}
