/*
 * Runs one program in both CPU models in step and finds the first step that leaves them different.
 * compare_models builds a Side for each model, moves both by one step, then reads both states
 * through kCompared. The resulting ModelComparison is turned into a message by comparison_text or
 * into JSON by comparison_json.
 */
#include "dbg/batch/batch_compare.h"

#include <algorithm>
#include <cstdio>

#include "dbg/batch/batch_memory.h"
#include "dbg/machine/cpm_console.h"
#include "emu/disassembler.h"
#include "emu/executor.h"

namespace {

// One model's machine.
struct Side {
    // The machine is prepared only if its memory was obtained; compare_models checks the same flag
    // before the first step.
    Side(CpuModel m, const BatchProgram& program, const BatchJob& job)
        : model(m), input(job.input), output(nullptr, ConsoleShown::kept) {
        if (!owned.memory.unavailable) prepare_batch_machine(program, job, owned.memory, s);
    }
    CpuModel model;
    MachineState s;
    OwnedMemory owned;
    TextConsoleInput input;
    BatchOutput output;
};

enum class Moved : uint8_t { on, ended };

// One instruction (or console call) of a side; ended when the run ends there.
Moved step(Side& side, bool cpm, std::string& text) {
    MachineState& s = side.s;
    EmulatedMemory& m = side.owned.memory;
    // A call to the CP/M entry is carried out whole as one step, with no instruction executed
    // there. Its text shows register C: 9 gives "CP/M 09h".
    if (cpm && s.PC == kCpmEntry) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "CP/M %02Xh", s.C);
        text = buf;
        return cpm_console_call(s, m, side.model, side.output, side.input) == CpmCall::warm_boot ? Moved::ended
                                                                                                 : Moved::on;
    }
    const uint16_t pc = s.PC;
    // Disassembled before execution, because the instruction may overwrite its own bytes.
    text = disassemble(m, pc).text;
    execute_instruction(s, m, side.model);
    // A PC that has not moved counts as the end, as after a jump to itself, which would otherwise
    // repeat for ever.
    return s.PC == pc ? Moved::ended : Moved::on;
}

struct Compared {
    const char* name;
    int digits;
    unsigned (*value)(const MachineState&);
};

// The order here is the order of the differences in the output. Flags are reduced to 0 or 1, so
// they print as such and not as their bit masks.
constexpr Compared kCompared[] = {
    {"PC", 4, [](const MachineState& s) -> unsigned { return s.PC; }},
    {"SP", 4, [](const MachineState& s) -> unsigned { return s.SP; }},
    {"A", 2, [](const MachineState& s) -> unsigned { return s.A; }},
    {"B", 2, [](const MachineState& s) -> unsigned { return s.B; }},
    {"C", 2, [](const MachineState& s) -> unsigned { return s.C; }},
    {"D", 2, [](const MachineState& s) -> unsigned { return s.D; }},
    {"E", 2, [](const MachineState& s) -> unsigned { return s.E; }},
    {"H", 2, [](const MachineState& s) -> unsigned { return s.H; }},
    {"L", 2, [](const MachineState& s) -> unsigned { return s.L; }},
    {"S", 0, [](const MachineState& s) -> unsigned { return (s.F & flag::S) ? 1 : 0; }},
    {"Z", 0, [](const MachineState& s) -> unsigned { return (s.F & flag::Z) ? 1 : 0; }},
    {"P", 0, [](const MachineState& s) -> unsigned { return (s.F & flag::P) ? 1 : 0; }},
    {"CY", 0, [](const MachineState& s) -> unsigned { return (s.F & flag::C) ? 1 : 0; }},
};

// Zero digits means plain decimal; otherwise the value is padded hexadecimal: 105h with 4 digits
// gives "0105h".
std::string value_text(unsigned v, int digits) {
    if (digits == 0) return std::to_string(v);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*Xh", digits, v);
    return buf;
}

}  // namespace

ModelComparison compare_models(const BatchProgram& program, const BatchJob& job) {
    ModelComparison c;
    // Each side has its own memory, state and console input, so what one model reads or writes
    // does not disturb the other.
    Side kit(CpuModel::kit, program, job), exact(CpuModel::exact, program, job);
    if (kit.owned.memory.unavailable || exact.owned.memory.unavailable) return c;
    const uint64_t limit = job.max_instructions.value_or(UINT64_MAX);
    for (uint64_t n = 0; n < limit; ++n) {
        // The kit's PC stands for both sides: had the two differed after the previous step, the
        // loop would have returned.
        const uint16_t pc = kit.s.PC;
        // Stops are not tested before the first step, so a breakpoint on the start address does
        // not end the run at once.
        if (n > 0) {
            if (std::find(job.breakpoints.begin(), job.breakpoints.end(), pc) != job.breakpoints.end()) break;
            if (job.cpm && pc == kCpmWarmBoot) break;
        }
        std::string text, unused;
        const Moved a = step(kit, job.cpm, text);
        const Moved b = step(exact, job.cpm, unused);
        ++c.instructions;
        for (const Compared& k : kCompared) {
            const unsigned x = k.value(kit.s), y = k.value(exact.s);
            // The whole table is gone through, so a step that changes both A and CY differently
            // reports both.
            if (x != y) c.differences.push_back({k.name, x, y, k.digits});
        }
        if (!c.differences.empty()) {
            c.differ = true;
            c.address = pc;
            c.text = text;
            return c;
        }
        // Tested after the comparison, so a difference made by the very last step is still
        // reported.
        if (a == Moved::ended || b == Moved::ended) break;
    }
    return c;
}

// The kit's value comes before the slash: A of 12h and 18h after DAA at 0105h gives "0105h DAA: A
// 12h/18h".
std::string comparison_text(const ModelComparison& c) {
    if (!c.differ) return "compare: модели совпадают до конца, команд: " + std::to_string(c.instructions) + "\n";
    std::string out = "compare: модели расходятся после команды " + value_text(c.address, 4) + " " + c.text + ":";
    for (const ModelDifference& d : c.differences)
        out += " " + d.what + " " + value_text(d.kit, d.digits) + "/" + value_text(d.exact, d.digits);
    return out + " (комплект/точная)\n";
}

// The address, text and differences keys exist only when the models disagree. Values go out as
// plain numbers, so address 0105h is written as 261.
nlohmann::ordered_json comparison_json(const ModelComparison& c) {
    nlohmann::ordered_json doc;
    doc["agree"] = !c.differ;
    doc["instructions"] = c.instructions;
    if (c.differ) {
        doc["address"] = c.address;
        doc["text"] = c.text;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ModelDifference& d : c.differences)
            list.push_back({{"what", d.what}, {"kit", d.kit}, {"exact", d.exact}});
        doc["differences"] = std::move(list);
    }
    return doc;
}
