/*
 * Serves a program's console calls from the model. OutputToConsole and TypedInput adapt the
 * model's console to the interfaces cpm_console_call expects, and model_console_call asks
 * console_call_waits first, so that a read with nothing typed for it is held back before the
 * machine changes. ConsoleRules puts the service and the matching end points into a move's rules.
 */
#include "dbg/machine/console_service.h"

#include <algorithm>
#include <vector>

#include "dbg/machine/cpm_console.h"

namespace {

constexpr uint8_t kReadCharacter = 1, kReadLine = 10;

// What the program writes, onto the end of the console's output.
class OutputToConsole final : public ConsoleOutput {
public:
    explicit OutputToConsole(ModelConsole& c) : c_(c) {}
    void write(const uint8_t* bytes, size_t n) override {
        // Output past kConsoleOutputMax is dropped; the min keeps the subtraction from wrapping
        // when the output is already longer.
        const size_t room = kConsoleOutputMax - std::min(c_.output.size(), kConsoleOutputMax);
        c_.output.append(reinterpret_cast<const char*>(bytes), std::min(n, room));
    }

private:
    ModelConsole& c_;
};

// What was typed and not yet read; never waits (a call that would wait is
// not made).
class TypedInput final : public ConsoleInput {
public:
    explicit TypedInput(ModelConsole& c) : c_(c) {}
    bool ready() override { return c_.consumed < c_.input.size(); }
    int read() override { return ready() ? static_cast<uint8_t>(c_.input[c_.consumed++]) : kEnd; }

private:
    ModelConsole& c_;
};

// The bytes function 10 may write: the count and the line after the size.
std::vector<ByteWrite> line_buffer(const DebuggerModel& model) {
    const uint16_t buffer = pair(model.state.D, model.state.E);
    const unsigned size = read_byte(model.memory, buffer);
    std::vector<ByteWrite> bytes;
    // With size 3 this saves buffer+1 to buffer+4, the count and three characters; addresses wrap
    // past FFFFh.
    for (unsigned i = 1; i <= size + 1; ++i) {
        const auto a = static_cast<uint16_t>(buffer + i);
        bytes.push_back({a, read_byte(model.memory, a)});
    }
    return bytes;
}

}  // namespace

bool console_call_waits(const DebuggerModel& model) {
    const uint8_t f = model.state.C;
    // One unread byte is enough for function 10 too: a line typed without its 0Dh ends where the
    // input does.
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
    // Must be read before the call, which overwrites these bytes.
    const std::vector<ByteWrite> old = step_entry ? line_buffer(model) : std::vector<ByteWrite>{};
    OutputToConsole out(model.console);
    TypedInput in(model.console);
    // An unserved function counts as served here, since the call has already returned to the
    // program with A = 0.
    if (cpm_console_call(model.state, model.memory, model.cpu, out, in) == CpmCall::warm_boot)
        return ServiceResult::ended;
    // A byte overwritten with its own value needs no undo and is not recorded.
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
    // The operand lies low byte first: 00h at 0006h and FEh at 0007h make FE00h.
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
