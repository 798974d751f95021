/*
 * Maps names such as A, SP or P80 to parts of MachineState and reads or writes them as 16-bit
 * values. A name becomes a SetTarget by table lookup, and from then on the enum selects the field.
 * SP and PC are handled apart, because byte_of reaches only the 8-bit fields.
 */
#include "dbg/batch/batch_registers.h"

#include "base/ascii_case.h"

namespace {

struct TargetName {
    const char* name;
    SetTarget target;
};

constexpr TargetName kTargets[] = {
    {"A", SetTarget::A},     {"B", SetTarget::B},   {"C", SetTarget::C},     {"D", SetTarget::D},
    {"E", SetTarget::E},     {"H", SetTarget::H},   {"L", SetTarget::L},     {"F", SetTarget::F},
    {"SP", SetTarget::SP},   {"PC", SetTarget::PC}, {"P80", SetTarget::P80}, {"P81", SetTarget::P81},
    {"P83", SetTarget::P83},
};

// The 8-bit field of target in s (const or not); null for SP and PC.
template <class State>
auto byte_of(State& s, SetTarget target) -> decltype(&s.A) {
    switch (target) {
    case SetTarget::A: return &s.A;
    case SetTarget::B: return &s.B;
    case SetTarget::C: return &s.C;
    case SetTarget::D: return &s.D;
    case SetTarget::E: return &s.E;
    case SetTarget::H: return &s.H;
    case SetTarget::L: return &s.L;
    case SetTarget::F: return &s.F;
    case SetTarget::P80: return &s.port_80;
    case SetTarget::P81: return &s.port_81;
    case SetTarget::P83: return &s.port_83;
    case SetTarget::SP:
    case SetTarget::PC: return nullptr;
    }
    return nullptr;
}

}  // namespace

bool parse_set_target(std::string_view name, SetTarget& target) {
    for (const TargetName& t : kTargets) {
        if (same_ignoring_ascii_case(t.name, name)) {
            target = t.target;
            return true;
        }
    }
    // target is left as it was.
    return false;
}

uint32_t set_target_limit(SetTarget target) {
    return target == SetTarget::SP || target == SetTarget::PC ? 0xFFFF : 0xFF;
}

uint16_t read_target(const MachineState& s, SetTarget target) {
    if (target == SetTarget::SP) return s.SP;
    if (target == SetTarget::PC) return s.PC;
    // The null of byte_of cannot come up for SP or PC, which have returned above.
    return *byte_of(s, target);
}

// An 8-bit target keeps only the low byte, so 1FF would be stored as FF; check the value against
// set_target_limit first, as parse_setting does.
void write_target(MachineState& s, SetTarget target, uint16_t value) {
    if (target == SetTarget::SP) s.SP = value;
    else if (target == SetTarget::PC) s.PC = value;
    else *byte_of(s, target) = static_cast<uint8_t>(value);
}
