#include "dbg/batch/batch_main.h"

#include <cstdio>
#include <string>

#include "base/printable_name.h"
#include "dbg/batch/batch_options.h"
#include "dbg/batch/batch_report.h"
#include "dbg/batch/batch_run.h"
#include "dbg/machine/cpm_console.h"
#include "dbg/machine/program_file.h"
#include "dbg/machine/symbol_file.h"

namespace {

int usage_error(const std::string& message) {
    std::fprintf(stderr, "mrdb: %s\nСправка: mrdb --help\n", message.c_str());
    return kBatchExitFailed;
}

int file_error(const std::string& message) {
    std::fprintf(stderr, "mrdb: %s\n", message.c_str());
    return kBatchExitFailed;
}

// The simulated memory for the length of the run.
class OwnedMemory {
public:
    OwnedMemory() { memory_create(memory); }
    ~OwnedMemory() { memory_destroy(memory); }
    OwnedMemory(const OwnedMemory&) = delete;
    OwnedMemory& operator=(const OwnedMemory&) = delete;
    EmulatedMemory memory;
};

void apply_setting(MachineState& s, const RegisterSetting& set) {
    const uint8_t b = static_cast<uint8_t>(set.value);
    switch (set.target) {
    case SetTarget::A: s.A = b; break;
    case SetTarget::B: s.B = b; break;
    case SetTarget::C: s.C = b; break;
    case SetTarget::D: s.D = b; break;
    case SetTarget::E: s.E = b; break;
    case SetTarget::H: s.H = b; break;
    case SetTarget::L: s.L = b; break;
    case SetTarget::F: s.F = b; break;
    case SetTarget::SP: s.SP = set.value; break;
    case SetTarget::PC: s.PC = set.value; break;
    case SetTarget::P80: s.port_80 = b; break;
    case SetTarget::P81: s.port_81 = b; break;
    case SetTarget::P83: s.port_83 = b; break;
    }
}

}  // namespace

int batch_main(int argc, const char* const* argv) {
    BatchOptions options;
    std::string error;
    if (!parse_batch_options(argc, argv, options, error)) return usage_error(error);
    const ProgramKind kind = program_kind(options.file);
    if (options.load && (kind == ProgramKind::com || kind == ProgramKind::hex))
        return usage_error("--load: файлы .com и .hex загружаются по своим адресам");

    // A debug file with its NAME.sym beside it loads at its ORG and starts at
    // its START, as in the full-screen debugger, unless --load says otherwise.
    uint16_t load_at = options.load.value_or(0);
    std::optional<uint16_t> entry;
    if (kind == ProgramKind::debug && !options.load) {
        SymbolTable symbols;
        const SymbolFileResult found = read_symbol_file(options.file, symbols);
        if (found == SymbolFileResult::loaded) {
            load_at = symbols.org;
            entry = symbols.start.value_or(symbols.org);
        } else if (found == SymbolFileResult::malformed) {
            std::fprintf(stderr, "mrdb: файл меток рядом с %s испорчен и не читается\n",
                         printable_name(options.file).c_str());
        }
    }

    ProgramImage image;
    if (!read_program_file(options.file, kind, load_at, image, error)) return file_error(error);
    if (entry) image.entry = *entry;

    OwnedMemory owned;
    EmulatedMemory& memory = owned.memory;
    if (memory.unavailable) return file_error("нет памяти для моделируемой машины");

    const bool cpm = options.cpm || kind == ProgramKind::com;
    if (cpm) cpm_console_install(memory);
    if (kind == ProgramKind::com) {
        // What a top-level RET pops: it ends the run as the warm boot.
        const uint16_t exit = cpm_exit_word(options.model);
        write_byte(memory, kCpmMemoryTop, exit & 0xFF);
        write_byte(memory, kCpmMemoryTop + 1, exit >> 8);
    }
    place_program(image, memory);

    MachineState s;
    s.PC = options.pc.value_or(image.entry);
    s.SP = options.sp.value_or(kind == ProgramKind::com ? kCpmMemoryTop : 0);
    for (const RegisterSetting& set : options.sets) apply_setting(s, set);

    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    ConsoleOutput out(stdout);
    BatchRunSettings settings;
    settings.model = options.model;
    settings.cpm = cpm;
    settings.trace = options.trace;
    settings.max_instructions = options.max_instructions;
    settings.breakpoints = options.breakpoints;
    const BatchOutcome outcome = batch_run(s, memory, settings, out);

    out.start_line();
    out.write(options.json ? batch_final_json(s, outcome, options.dumps, memory)
                           : batch_final_text(s, outcome, options.dumps, memory));
    if (!out.flush()) return file_error("ошибка записи в стандартный вывод");
    return outcome.stop == BatchStop::limit ? kBatchExitLimit : kBatchExitStopped;
}
