#include "dbg/machine/saved_state.h"

#include <cstdio>

#include "base/file_replacement.h"
#include "dbg/machine/read_only_file.h"

namespace {

// One field of the file: where it lives in the state or options and how many bytes
// it takes (1 or 2; the cycle counter's 2 are its low half).
struct Field {
    uint8_t* byte = nullptr;
    uint16_t* word = nullptr;
    uint32_t* low_half = nullptr;
};

// The fields in file order.
constexpr int kFields = 19;
void fields_of(MachineState& s, TraceOptions& t, Field out[kFields]) {
    // clang-format off
    Field table[kFields] = {
        {&s.A}, {&s.B}, {&s.C}, {&s.D}, {&s.E}, {&s.F}, {&s.H}, {&s.L},
        {nullptr, &s.PC}, {nullptr, &s.SP},
        {&s.port_80}, {&s.port_81}, {&s.port_83},
        {nullptr, &t.show_ports}, {nullptr, &t.show_memory}, {nullptr, &t.show_registers},
        {nullptr, &t.show_current_instruction}, {nullptr, &t.trace_delay},
        {nullptr, nullptr, &s.cycle_count},
    };
    // clang-format on
    for (int i = 0; i < kFields; ++i) out[i] = table[i];
}

int size_of(const Field& f) { return f.byte ? 1 : 2; }

uint16_t word_of(const Field& f) { return f.word ? *f.word : static_cast<uint16_t>(*f.low_half & 0xFFFF); }

// Replaces the low byte (hi_too false) or the whole 16 bits of a 2-byte field.
void set_word(const Field& f, uint8_t lo, uint8_t hi, bool hi_too) {
    if (f.word) {
        *f.word = static_cast<uint16_t>(hi_too ? (hi << 8 | lo) : ((*f.word & 0xFF00) | lo));
    } else {
        const uint32_t mask = hi_too ? 0xFFFFu : 0xFFu;
        const uint32_t value = hi_too ? static_cast<uint32_t>(hi << 8 | lo) : lo;
        *f.low_half = (*f.low_half & ~mask) | value;
    }
}

}  // namespace

void saved_state_encode(const MachineState& state, const TraceOptions& options, CpuModel cpu,
                        uint8_t out[kSavedStateSize]) {
    MachineState s = state;  // the field table needs non-const pointers
    TraceOptions t = options;
    Field fields[kFields];
    fields_of(s, t, fields);
    int at = 0;
    for (const Field& f : fields) {
        if (size_of(f) == 1) {
            out[at++] = *f.byte;
        } else {
            const uint16_t w = word_of(f);
            out[at++] = static_cast<uint8_t>(w & 0xFF);
            out[at++] = static_cast<uint8_t>(w >> 8);
        }
    }
    out[kSavedStateModelAt] = cpu == CpuModel::exact ? 1 : 0;
}

void saved_state_decode(MachineState& s, TraceOptions& t, CpuModel& cpu, const uint8_t* bytes, int n) {
    cpu = n > kSavedStateModelAt && bytes[kSavedStateModelAt] == 1 ? CpuModel::exact : CpuModel::kit;
    Field fields[kFields];
    fields_of(s, t, fields);
    int at = 0;
    for (const Field& f : fields) {
        if (at >= n) break;
        if (size_of(f) == 1) {
            *f.byte = bytes[at++];
        } else {
            const bool whole = at + 1 < n;
            set_word(f, bytes[at], whole ? bytes[at + 1] : 0, whole);
            at += 2;
        }
    }
    // A delay the dialog could not have set would pause a trace for up to
    // 19 s per instruction: it is read as the dialog reads it.
    t.trace_delay = trace_delay_in_range(t.trace_delay);
}

bool saved_state_save(const DebuggerModel& model, const char* path) {
    uint8_t bytes[kSavedStateSize];
    saved_state_encode(model.state, model.trace, model.cpu, bytes);
    // Written beside the old file and renamed over it: a failed save leaves
    // the old state as it was.
    int error = 0;
    return replace_file(path, std::string_view(reinterpret_cast<const char*>(bytes), kSavedStateSize), error);
}

int saved_state_load(DebuggerModel& model, const char* path) {
    // A write-protected saved state restores; a FIFO in its place is not waited on.
    ReadOnlyFile f(path);
    const off_t size = f.regular_size();
    if (size < 0) return -1;
    uint8_t bytes[kSavedStateSize];
    const int n = size < kSavedStateSize ? static_cast<int>(size) : kSavedStateSize;
    if (!f.read_at(0, bytes, static_cast<size_t>(n))) return -1;
    saved_state_decode(model.state, model.trace, model.cpu, bytes, n);
    return n;
}
