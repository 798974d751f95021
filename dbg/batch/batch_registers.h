// The parts of the machine a batch run can set and expect by name: the
// registers, SP, PC and the port latches.
#pragma once

#include <cstdint>
#include <string_view>

#include "emu/machine_state.h"

enum class SetTarget : uint8_t { A, B, C, D, E, H, L, F, SP, PC, P80, P81, P83 };

// The target of a name (any case).
bool parse_set_target(std::string_view name, SetTarget& target);
// Largest value of the target: FFh or FFFFh.
uint32_t set_target_limit(SetTarget target);

uint16_t read_target(const MachineState& s, SetTarget target);
void write_target(MachineState& s, SetTarget target, uint16_t value);
