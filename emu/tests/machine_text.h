// Test helper: machine states written as short texts, so that a table row
// reads like the instruction it checks.
//
//   "A=80 B=12 SP=FFFF PC=0100 F:Z.P.C [1234]=56 P83=90"
//
// Registers A B C D E H L F (hex byte), pairs BC DE HL, SP, PC (hex word),
// P80 P81 P83 (port latches), [addr]=byte (memory), F:flags with the flag
// names S Z AC P C joined by '.' ('-' for none), which gives F with bit 1 set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "emu/machine_state.h"
#include "emu/memory.h"

struct MachineText {
    std::map<std::string, unsigned> regs;  // name -> value
    std::map<uint16_t, uint8_t> memory;    // address -> byte
};

inline uint8_t flags_from_names(const std::string& names) {
    uint8_t f = flag::set;
    if (names == "-") return f;
    std::stringstream in(names);
    std::string n;
    while (std::getline(in, n, '.')) {
        if (n == "S") f |= flag::S;
        else if (n == "Z") f |= flag::Z;
        else if (n == "AC") f |= flag::AC;
        else if (n == "P") f |= flag::P;
        else if (n == "C") f |= flag::C;
        else ADD_FAILURE() << "unknown flag " << n;
    }
    return f;
}

inline MachineText parse_machine_text(const std::string& text) {
    MachineText t;
    std::stringstream in(text);
    std::string tok;
    while (in >> tok) {
        if (tok.rfind("F:", 0) == 0) {
            t.regs["F"] = flags_from_names(tok.substr(2));
            continue;
        }
        const auto eq = tok.find('=');
        if (eq == std::string::npos) {
            ADD_FAILURE() << "bad token " << tok;
            continue;
        }
        const std::string key = tok.substr(0, eq);
        const unsigned value = std::stoul(tok.substr(eq + 1), nullptr, 16);
        if (key.front() == '[')
            t.memory[static_cast<uint16_t>(std::stoul(key.substr(1), nullptr, 16))] = static_cast<uint8_t>(value);
        else if (key == "BC" || key == "DE" || key == "HL") {
            t.regs[key.substr(0, 1)] = value >> 8;
            t.regs[key.substr(1, 1)] = value & 0xFF;
        } else t.regs[key] = value;
    }
    return t;
}

// The field of s that a register name of the text stands for.
inline unsigned machine_field(const MachineState& s, const std::string& n) {
    if (n == "A") return s.A;
    if (n == "B") return s.B;
    if (n == "C") return s.C;
    if (n == "D") return s.D;
    if (n == "E") return s.E;
    if (n == "H") return s.H;
    if (n == "L") return s.L;
    if (n == "F") return s.F;
    if (n == "SP") return s.SP;
    if (n == "PC") return s.PC;
    if (n == "P80") return s.port_80;
    if (n == "P81") return s.port_81;
    if (n == "P83") return s.port_83;
    ADD_FAILURE() << "unknown register " << n;
    return 0;
}

inline void set_machine_field(MachineState& s, const std::string& n, unsigned v) {
    const auto b = static_cast<uint8_t>(v);
    if (n == "A") s.A = b;
    else if (n == "B") s.B = b;
    else if (n == "C") s.C = b;
    else if (n == "D") s.D = b;
    else if (n == "E") s.E = b;
    else if (n == "H") s.H = b;
    else if (n == "L") s.L = b;
    else if (n == "F") s.F = b;
    else if (n == "SP") s.SP = static_cast<uint16_t>(v);
    else if (n == "PC") s.PC = static_cast<uint16_t>(v);
    else if (n == "P80") s.port_80 = b;
    else if (n == "P81") s.port_81 = b;
    else if (n == "P83") s.port_83 = b;
    else ADD_FAILURE() << "unknown register " << n;
}

inline void apply_machine_text(const MachineText& t, MachineState& s, EmulatedMemory& m) {
    for (const auto& [n, v] : t.regs) set_machine_field(s, n, v);
    for (const auto& [a, v] : t.memory) write_byte(m, a, v);
}
