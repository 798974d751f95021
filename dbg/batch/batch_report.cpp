#include "dbg/batch/batch_report.h"

#include <cstdio>

namespace {

int bit(uint8_t f, uint8_t mask) { return (f & mask) ? 1 : 0; }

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

std::string batch_trace_line(uint16_t address, const char* text, const MachineState& after) {
    return format("%04X  %-13s  ", address, text) + batch_state_text(after) + "\n";
}

std::string batch_final_text(const MachineState& s, const BatchOutcome& r, const std::vector<DumpRange>& dumps,
                             const EmulatedMemory& m) {
    std::string out = batch_state_text(s) + "\n";
    out += format("P80=%02X P81=%02X P83=%02X\n", s.port_80, s.port_81, s.port_83);
    out += format("cycles=%llu instructions=%llu stop=%s\n", static_cast<unsigned long long>(r.cycles),
                  static_cast<unsigned long long>(r.instructions), batch_stop_name(r.stop));
    for (const DumpRange& d : dumps) {
        for (uint32_t line = d.start; line <= d.end; line += 16) {
            out += format("%04X:", line);
            for (uint32_t a = line; a <= d.end && a < line + 16; ++a)
                out += format(" %02X", read_byte(m, static_cast<uint16_t>(a)));
            out += "\n";
        }
    }
    return out;
}

std::string batch_final_json(const MachineState& s, const BatchOutcome& r, const std::vector<DumpRange>& dumps,
                             const EmulatedMemory& m) {
    std::string out =
        format("{\"A\":%u,\"B\":%u,\"C\":%u,\"D\":%u,\"E\":%u,\"H\":%u,\"L\":%u,\"F\":%u,\"SP\":%u,\"PC\":%u,", s.A,
               s.B, s.C, s.D, s.E, s.H, s.L, s.F, s.SP, s.PC);
    out += format("\"flags\":{\"S\":%d,\"Z\":%d,\"AC\":%d,\"P\":%d,\"C\":%d},", bit(s.F, flag::S), bit(s.F, flag::Z),
                  bit(s.F, flag::AC), bit(s.F, flag::P), bit(s.F, flag::C));
    out += format("\"ports\":{\"80\":%u,\"81\":%u,\"83\":%u},", s.port_80, s.port_81, s.port_83);
    out += format("\"cycles\":%llu,\"instructions\":%llu,\"stop\":\"%s\",\"dumps\":[",
                  static_cast<unsigned long long>(r.cycles), static_cast<unsigned long long>(r.instructions),
                  batch_stop_name(r.stop));
    for (size_t i = 0; i < dumps.size(); ++i) {
        out += format("%s{\"start\":%u,\"bytes\":[", i ? "," : "", dumps[i].start);
        for (uint32_t a = dumps[i].start; a <= dumps[i].end; ++a)
            out += format("%s%u", a == dumps[i].start ? "" : ",", read_byte(m, static_cast<uint16_t>(a)));
        out += "]}";
    }
    out += "]}\n";
    return out;
}
