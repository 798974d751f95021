// The mnemonic set: every instruction word and directive with its operand
// form and base opcode, the register names and the register pairs. The
// encoders and the listing both work from this table.
#pragma once

#include <cstdint>
#include <string_view>

enum class form : uint8_t {
    implied,  // opcode
    byte,     // opcode, value low byte
    address,  // opcode, low byte, high byte (number or label)
    reg,      // opcode + r          (r: B C D E H L M A = 0..7)
    reg_mid,  // opcode + 8r
    pair,     // opcode + 16p        (p: B D H SP = 0..3)
    ldax,     // opcode + 16p        (p: B D = 0..1)
    stax,     // opcode + 16p        (p: B D = 0..1)
    lxi,      // opcode + 16p, low byte, high byte (p: B D H SP)
    mov,      // opcode + 8d + s
    mvi,      // opcode + 8r, value low byte
    stack,    // opcode + 16p        (p: B D H PSW): pop, push
    rst,      // opcode + 8n         (n: 0..7)
    org,
    db,
};

struct mnemonic_entry {
    const char* name;
    form kind;
    uint8_t opcode;
};

constexpr int mnemonic_count = 80;
extern const mnemonic_entry mnemonic_table[mnemonic_count];  // sorted by name

// Register ids: the first eight are the encodings' register codes.
enum reg_id { reg_b, reg_c, reg_d, reg_e, reg_h, reg_l, reg_m, reg_a, reg_f, reg_psw, reg_pc, reg_sp };

// Index in mnemonic_table of a lower-case word, or -1.
int find_mnemonic(std::string_view word);
// reg_id of a lower-case word, or -1.
int find_register(std::string_view word);
// The lower-case name of a reg_id.
const char* register_name(int reg);

// Pair code 0..3 of a reg_id: B D H, and fourth (reg_sp or reg_psw) as 3;
// -1 for any other register.
int pair_code(int reg, int fourth);
// The reg_id that names pair code p (0..3), fourth for 3.
int pair_register(int p, int fourth);
