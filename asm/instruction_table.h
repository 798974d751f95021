// The mnemonic set: every instruction word and directive with its operand
// form and base opcode, and the register names.
#pragma once

#include <cstdint>
#include <string_view>

enum class form : uint8_t {
    implied,   // opcode
    byte,      // opcode, value low byte
    address,   // opcode, low byte, high byte (number or label)
    reg,       // opcode + r          (r: B C D E H L M A = 0..7)
    reg_mid,   // opcode + 8r
    pair,      // opcode + 16p        (p: B D H SP = 0..3)
    ldax,
    stax,
    lxi,
    mov,
    mvi,
    pop,
    push,
    rst,
    org,
    db,
};

struct instruction {
    const char* name;
    form kind;
    uint8_t opcode;
};

constexpr int instruction_count = 80;
extern const instruction instruction_table[instruction_count];  // sorted by name

// Register ids: the first eight are the encodings' register codes.
enum reg_id { reg_b, reg_c, reg_d, reg_e, reg_h, reg_l, reg_m, reg_a, reg_f, reg_psw, reg_pc, reg_sp };

// Index in instruction_table of a lower-case word, or -1.
int find_mnemonic(std::string_view word);
// reg_id of a lower-case word, or -1.
int find_register(std::string_view word);
