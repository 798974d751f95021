/*
 * Turns options and a loaded program into a run and its verdict. make_batch_job resolves every
 * address and name into a BatchJob; run_batch_job works out which addresses count as loaded, sets
 * up the machine, runs it and checks the expectations against what is left. The job is not changed
 * by running, and memory is cleared at each start, so one memory can serve many runs in turn.
 */
#include "dbg/batch/batch_job.h"

#include <algorithm>
#include <cstring>

#include "dbg/batch/batch_address.h"
#include "dbg/machine/cpm_console.h"

namespace {

void clear_memory(EmulatedMemory& m) {
    std::memset(m.low_block, 0, kBlockSize);
    std::memset(m.high_block, 0, kBlockSize);
}

}  // namespace

// Stops at the first text that does not resolve and leaves job partly filled, so a job is usable
// only after true. Defaults go in before overrides: pc starts as the image's entry and --pc
// replaces it.
bool make_batch_job(const BatchOptions& o, const BatchProgram& p, BatchJob& job, std::string& error) {
    job = BatchJob{};
    const SymbolTable& names = p.symbols;
    job.model = o.model;
    // A program of kind com gets the CP/M console even when the option is off.
    job.cpm = o.cpm || p.kind == ProgramKind::com;
    job.trace = o.trace;
    job.outside_rule = !o.no_outside;
    job.max_instructions = effective_limit(o.max_instructions);
    job.pc = p.image.entry;
    if (o.pc && !resolve_address("--pc", *o.pc, names, job.pc, error)) return false;
    job.sp = p.kind == ProgramKind::com ? kCpmMemoryTop : 0;
    if (o.sp && !resolve_address("--sp", *o.sp, names, job.sp, error)) return false;
    job.registers = o.registers;
    for (const MemorySetting& m : o.memory) {
        PlacedBytes& placed = job.memory.emplace_back();
        if (!resolve_address("--set", m.address, names, placed.address, error)) return false;
        placed.bytes = m.bytes;
    }
    for (const std::string& b : o.breakpoints)
        if (!resolve_address("--break", b, names, job.breakpoints.emplace_back(), error)) return false;
    for (const DumpText& d : o.dumps) {
        DumpRange r{};
        if (!resolve_address("--dump", d.start, names, r.start, error) ||
            !resolve_address("--dump", d.end, names, r.end, error))
            return false;
        if (r.start > r.end) {
            error = "--dump: начало " + quoted_text(d.start) + " больше конца " + quoted_text(d.end);
            return false;
        }
        job.dumps.push_back(r);
    }
    // The expectations are copied and the copies resolved, so the same options can be resolved
    // again for another program, where a name may have another address.
    job.expects = o.expects;
    for (Expectation& e : job.expects)
        if (!resolve_expectation("--expect", e, names, error)) return false;
    return true;
}

// Later writes win: the console's bytes, then the exit word, then the program, then the --set
// bytes, which can therefore patch the program. Registers come last, over the fresh state and the
// job's PC and SP.
void prepare_batch_machine(const BatchProgram& p, const BatchJob& job, EmulatedMemory& memory, MachineState& s) {
    clear_memory(memory);
    if (job.cpm) cpm_console_install(memory);
    if (p.kind == ProgramKind::com) {
        // What a top-level RET pops: it ends the run as the warm boot.
        const uint16_t exit = cpm_exit_word(job.model);
        // Low byte first, as RET pops it; SP starts at kCpmMemoryTop for a com program unless --sp
        // moves it.
        write_byte(memory, kCpmMemoryTop, exit & 0xFF);
        write_byte(memory, kCpmMemoryTop + 1, exit >> 8);
    }
    place_program(p.image, memory);
    for (const PlacedBytes& m : job.memory) {
        // A 16-bit address, so bytes set from FFFFh go on at 0000h.
        uint16_t a = m.address;
        for (uint8_t b : m.bytes) write_byte(memory, a++, b);
    }
    s = MachineState{};
    s.PC = job.pc;
    s.SP = job.sp;
    for (const RegisterSetting& r : job.registers) write_target(s, r.target, r.value);
}

namespace {

// The addresses a run may execute from the start: the image from its lowest
// address to its highest (gaps left by ORG and DS included), the CP/M page,
// the --set bytes.
void loaded_addresses(const BatchProgram& p, const BatchJob& job, BreakpointMap& map) {
    breakpoint_map_clear(map);
    const auto mark = [&map](uint16_t from, size_t n) {
        for (size_t i = 0; i < n; ++i) breakpoint_map_set(map, static_cast<uint16_t>(from + i), true);
    };
    // high is one past the last byte and may reach 10000h, hence 32 bits. Chunks of 3 bytes at
    // 0100h and 2 at 0200h give low 0100h and high 0202h, so 258 addresses are marked. With no
    // bytes at all low stays above high and nothing is marked.
    uint32_t low = 0x10000, high = 0;
    for (const HexChunk& c : p.image.chunks) {
        if (c.bytes.empty()) continue;
        low = std::min<uint32_t>(low, c.address);
        high = std::max<uint32_t>(high, c.address + static_cast<uint32_t>(c.bytes.size()));
    }
    if (low < high) mark(static_cast<uint16_t>(low), high - low);
    if (job.cpm) mark(0, 0x100);
    for (const PlacedBytes& m : job.memory) mark(m.address, m.bytes.size());
}

}  // namespace

JobRun run_batch_job(const BatchProgram& p, const BatchJob& job, EmulatedMemory& memory, BatchOutput& out) {
    JobRun r{};
    BreakpointMap loaded;
    if (job.outside_rule) loaded_addresses(p, job, loaded);
    prepare_batch_machine(p, job, memory, r.state);
    BatchRunSettings settings(job.model);
    settings.cpm = job.cpm;
    settings.trace = job.trace;
    settings.max_instructions = job.max_instructions;
    settings.breakpoints = job.breakpoints;
    // With the rule off the map was never filled, and the null pointer keeps it from being used.
    settings.loaded = job.outside_rule ? &loaded : nullptr;
    TextConsoleInput input(job.input);
    r.outcome = batch_run(r.state, memory, settings, out, input);
    // Built after the run, since stop and cycles are copied here while state and memory are only
    // referred to.
    const RunEnd end{r.state, memory, r.outcome.stop, r.outcome.cycles, out.console()};
    for (const Expectation& e : job.expects) {
        r.expects.push_back(check_expectation(e, end));
        r.expectations_met = r.expectations_met && r.expects.back().ok;
    }
    return r;
}

bool stop_is_forced(BatchStop stop) { return stop == BatchStop::limit || stop == BatchStop::outside; }

// A failed expectation outranks a forced stop: a run that hit the limit with a wrong register
// gives 3, not 2.
int job_status(const JobRun& run) {
    if (!run.expectations_met) return 3;
    if (stop_is_forced(run.outcome.stop)) return 2;
    return 0;
}
