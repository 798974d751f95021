/*
 * Formats the results of a run as text or JSON. batch_state_text is the shared piece: it makes the
 * tail of a trace line and the first line of the final text. The JSON takes the same state from
 * the run and adds what BatchOutput kept, and json_line turns a document into one line of output.
 */
#include "dbg/batch/batch_report.h"

#include <cstdio>

namespace {

int bit(uint8_t f, uint8_t mask) { return (f & mask) ? 1 : 0; }

// Text beyond 159 characters is cut without notice; the state line takes 77. The arguments go to
// snprintf as they are, so their types must match the format, with plain C strings for %s.
std::string format(const char* fmt, auto... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

}  // namespace

std::string batch_state_text(const MachineState& s) {
    return format("A=%02X B=%02X C=%02X D=%02X E=%02X H=%02X L=%02X F=%02X SP=%04X PC=%04X S=%d Z=%d AC=%d P=%d CY=%d",
                  s.A, s.B, s.C, s.D, s.E, s.H, s.L, s.F, s.SP, s.PC, bit(s.F, flag::S), bit(s.F, flag::Z),
                  bit(s.F, flag::AC), bit(s.F, flag::P), bit(s.F, flag::C));
}

// address is where the instruction began, while the PC in the state is the one left after it. 13
// is a minimum width: a longer text pushes the state to the right.
std::string batch_trace_line(uint16_t address, const char* text, const MachineState& after) {
    return format("%04X  %-13s  ", address, text) + batch_state_text(after);
}

std::string batch_final_text(const MachineState& s, const BatchOutcome& r, const std::vector<DumpRange>& dumps,
                             const EmulatedMemory& m) {
    std::string out = batch_state_text(s) + "\n";
    out += format("P80=%02X P81=%02X P83=%02X\n", s.port_80, s.port_81, s.port_83);
    out += format("cycles=%llu instructions=%llu stop=%s\n", static_cast<unsigned long long>(r.cycles),
                  static_cast<unsigned long long>(r.instructions), batch_stop_name(r.stop));
    for (const DumpRange& d : dumps) {
        // Lines start at d.start, not at a multiple of 16: 0108 to 0119 gives a line of 16 bytes
        // and one of 2. The counter is 32 bits wide so that it can pass FFFF and end the loop; 16
        // bits would wrap to 0 and never finish.
        for (uint32_t line = d.start; line <= d.end; line += 16) {
            out += format("%04X:", line);
            for (uint32_t a = line; a <= d.end && a < line + 16; ++a)
                out += format(" %02X", read_byte(m, static_cast<uint16_t>(a)));
            out += "\n";
        }
    }
    return out;
}

nlohmann::ordered_json expect_json(const std::vector<ExpectResult>& results) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ExpectResult& e : results)
        list.push_back({{"what", e.what}, {"want", e.want}, {"got", e.got}, {"ok", e.ok}});
    return list;
}

// Values are plain JSON numbers, so a PC of 0102h appears as 258. Keys come out in the order they
// are set here.
nlohmann::ordered_json batch_final_json(const JobRun& run, const BatchJob& job, const EmulatedMemory& m,
                                        const BatchOutput& out) {
    const MachineState& s = run.state;
    const BatchOutcome& r = run.outcome;
    nlohmann::ordered_json doc;
    doc["A"] = s.A;
    doc["B"] = s.B;
    doc["C"] = s.C;
    doc["D"] = s.D;
    doc["E"] = s.E;
    doc["H"] = s.H;
    doc["L"] = s.L;
    doc["F"] = s.F;
    doc["SP"] = s.SP;
    doc["PC"] = s.PC;
    doc["flags"] = {{"S", bit(s.F, flag::S)},
                    {"Z", bit(s.F, flag::Z)},
                    {"AC", bit(s.F, flag::AC)},
                    {"P", bit(s.F, flag::P)},
                    {"C", bit(s.F, flag::C)}};
    doc["ports"] = {{"80", s.port_80}, {"81", s.port_81}, {"83", s.port_83}};
    doc["cycles"] = r.cycles;
    doc["instructions"] = r.instructions;
    doc["stop"] = batch_stop_name(r.stop);
    nlohmann::ordered_json dumps = nlohmann::ordered_json::array();
    for (const DumpRange& d : job.dumps) {
        nlohmann::ordered_json bytes = nlohmann::ordered_json::array();
        for (uint32_t a = d.start; a <= d.end; ++a) bytes.push_back(read_byte(m, static_cast<uint16_t>(a)));
        dumps.push_back({{"start", d.start}, {"bytes", std::move(bytes)}});
    }
    doc["dumps"] = std::move(dumps);
    doc["console"] = out.console();
    doc["console_truncated"] = out.console_truncated();
    // The trace and expect keys are present only when asked for, so a reader must not count on
    // them.
    if (job.trace) {
        doc["trace"] = out.trace();
        doc["trace_truncated"] = out.trace_truncated();
    }
    doc["bdos_unserved"] = r.bdos_unserved;
    if (!job.expects.empty()) doc["expect"] = expect_json(run.expects);
    return doc;
}

std::string json_line(const nlohmann::ordered_json& doc) {
    // -1 keeps the document on one line, and false leaves non-ASCII text as UTF-8. The default
    // error handler would throw on bad bytes instead of replacing them.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string bdos_numbers_text(const std::vector<uint8_t>& functions) {
    std::string out;
    // The separator goes before each number but the first, so an empty list gives an empty string.
    for (size_t i = 0; i < functions.size(); ++i) out += (i ? ", " : "") + format("%02Xh", functions[i]);
    return out;
}
