#include "dbg/machine/model_difference.h"

#include "emu/executor.h"
#include "emu/instruction_facts.h"

namespace {

constexpr uint8_t kCompared = flag::S | flag::Z | flag::P | flag::C;

// What one model made of the instruction: the state and the bytes it wrote.
struct Outcome {
    MachineState state;
    WriteTargets targets;
    uint8_t written[2];

    // The byte the model wrote at address, if it wrote one there.
    bool wrote(uint16_t address, uint8_t& value) const {
        for (int i = 0; i < targets.count; ++i)
            if (targets.address[i] == address) {
                value = written[i];
                return true;
            }
        return false;
    }
};

// The instruction executed in the model on a copy of before; the bytes it
// wrote are put back as they were.
Outcome run_model(const MachineState& before, EmulatedMemory& m, CpuModel model) {
    Outcome o{before, instruction_writes(before, m, model), {0, 0}};
    uint8_t kept[2] = {0, 0};
    for (int i = 0; i < o.targets.count; ++i) kept[i] = read_byte(m, o.targets.address[i]);
    execute_instruction(o.state, m, model);
    for (int i = 0; i < o.targets.count; ++i) o.written[i] = read_byte(m, o.targets.address[i]);
    for (int i = o.targets.count - 1; i >= 0; --i) write_byte(m, o.targets.address[i], kept[i]);
    return o;
}

// The word a push left below before.SP, when the model pushed one.
bool pushed_word(const Outcome& o, uint16_t sp, uint16_t& word) {
    uint8_t hi = 0, lo = 0;
    if (o.state.SP != static_cast<uint16_t>(sp - 2)) return false;
    if (!o.wrote(static_cast<uint16_t>(sp - 1), hi) || !o.wrote(static_cast<uint16_t>(sp - 2), lo)) return false;
    word = pair(hi, lo);
    return true;
}

}  // namespace

ModelDifference model_difference(const MachineState& before, EmulatedMemory& memory) {
    ModelDifference d;
    const uint8_t op = read_byte(memory, before.PC);
    d.opcode = op;
    if (!opcode_assigned(op)) {
        d.kind = DifferenceKind::unassigned;
        d.chip_opcode = opcode_executed_as(op, CpuModel::exact);
        return d;
    }
    const Outcome kit = run_model(before, memory, CpuModel::kit);
    const Outcome chip = run_model(before, memory, CpuModel::exact);

    // A push (PUSH, a taken call, RST) on the chip. A return is not looked
    // at: where it goes mirrors the kit's call.
    if (pushed_word(chip, before.SP, d.chip_word)) {
        d.kit_pushed = pushed_word(kit, before.SP, d.kit_word);
        if (!d.kit_pushed || d.kit_word != d.chip_word) d.kind = DifferenceKind::pushed;
        return d;
    }
    if (chip.state.A != kit.state.A || ((chip.state.F ^ kit.state.F) & kCompared) != 0) {
        d.kind = DifferenceKind::result;
        d.chip_a = chip.state.A;
        d.kit_a = kit.state.A;
        d.chip_f = chip.state.F;
        d.kit_f = kit.state.F;
    }
    return d;
}

ModelDifference last_step_difference(DebuggerModel& model) {
    if (model.cpu != CpuModel::kit || model.history.entries.empty()) return {};
    const HistoryEntry& e = model.history.entries.back();
    if (!e.run_writes.empty()) return {};
    // Memory as it was before the step: its old bytes back for the while.
    const int n = e.step_writes < 2 ? e.step_writes : 2;
    uint8_t now[2];
    for (int i = 0; i < n; ++i) {
        now[i] = read_byte(model.memory, e.step_write[i].address);
        write_byte(model.memory, e.step_write[i].address, e.step_write[i].old_value);
    }
    const ModelDifference d = model_difference(e.before, model.memory);
    for (int i = n - 1; i >= 0; --i) write_byte(model.memory, e.step_write[i].address, now[i]);
    return d;
}
