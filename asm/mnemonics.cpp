#include "asm/mnemonics.h"

#include <cstring>

// clang-format off
const mnemonic_entry mnemonic_table[mnemonic_count] = {
    {"aci",  form::byte,    0xCE}, {"adc",  form::reg,     0x88}, {"add",  form::reg,     0x80},
    {"adi",  form::byte,    0xC6}, {"ana",  form::reg,     0xA0}, {"ani",  form::byte,    0xE6},
    {"call", form::address, 0xCD}, {"cc",   form::address, 0xDC}, {"cm",   form::address, 0xFC},
    {"cma",  form::implied, 0x2F}, {"cmc",  form::implied, 0x3F}, {"cmp",  form::reg,     0xB8},
    {"cnc",  form::address, 0xD4}, {"cnz",  form::address, 0xC4}, {"cp",   form::address, 0xF4},
    {"cpe",  form::address, 0xEC}, {"cpi",  form::byte,    0xFE}, {"cpo",  form::address, 0xE4},
    {"cz",   form::address, 0xCC}, {"daa",  form::implied, 0x27}, {"dad",  form::pair,    0x09},
    {"db",   form::db,      0x00}, {"dcr",  form::reg_mid, 0x05}, {"dcx",  form::pair,    0x0B},
    {"di",   form::implied, 0xF3}, {"ei",   form::implied, 0xFB}, {"hlt",  form::implied, 0x76},
    {"in",   form::byte,    0xDB}, {"inr",  form::reg_mid, 0x04}, {"inx",  form::pair,    0x03},
    {"jc",   form::address, 0xDA}, {"jm",   form::address, 0xFA}, {"jmp",  form::address, 0xC3},
    {"jnc",  form::address, 0xD2}, {"jnz",  form::address, 0xC2}, {"jp",   form::address, 0xF2},
    {"jpe",  form::address, 0xEA}, {"jpo",  form::address, 0xE2}, {"jz",   form::address, 0xCA},
    {"lda",  form::address, 0x3A}, {"ldax", form::ldax,    0x0A}, {"lhld", form::address, 0x2A},
    {"lxi",  form::lxi,     0x01}, {"mov",  form::mov,     0x40}, {"mvi",  form::mvi,     0x06},
    {"nop",  form::implied, 0x00}, {"ora",  form::reg,     0xB0}, {"org",  form::org,     0x00},
    {"ori",  form::byte,    0xF6}, {"out",  form::byte,    0xD3}, {"pchl", form::implied, 0xE9},
    {"pop",  form::stack,   0xC1}, {"push", form::stack,   0xC5}, {"ral",  form::implied, 0x17},
    {"rar",  form::implied, 0x1F}, {"rc",   form::implied, 0xD8}, {"ret",  form::implied, 0xC9},
    {"rlc",  form::implied, 0x07}, {"rm",   form::implied, 0xF8}, {"rnc",  form::implied, 0xD0},
    {"rnz",  form::implied, 0xC0}, {"rp",   form::implied, 0xF0}, {"rpe",  form::implied, 0xE8},
    {"rpo",  form::implied, 0xE0}, {"rrc",  form::implied, 0x0F}, {"rst",  form::rst,     0xC7},
    {"rz",   form::implied, 0xC8}, {"sbb",  form::reg,     0x98}, {"sbi",  form::byte,    0xDE},
    {"shld", form::address, 0x22}, {"sphl", form::implied, 0xF9}, {"sta",  form::address, 0x32},
    {"stax", form::stax,    0x02}, {"stc",  form::implied, 0x37}, {"sub",  form::reg,     0x90},
    {"sui",  form::byte,    0xD6}, {"xchg", form::implied, 0xEB}, {"xra",  form::reg,     0xA8},
    {"xri",  form::byte,    0xEE}, {"xthl", form::implied, 0xE3},
};

//                                   0    1    2    3    4    5    6    7    8    9      10    11
static const char* const kRegisters[] = {"b", "c", "d", "e", "h", "l", "m", "a", "f", "psw", "pc", "sp"};
// clang-format on

namespace {

int compare(std::string_view word, const char* name) {
    size_t n = std::strlen(name);
    int c = std::memcmp(word.data(), name, word.size() < n ? word.size() : n);
    if (c != 0) return c;
    return word.size() < n ? -1 : word.size() > n ? 1 : 0;
}

}  // namespace

int find_mnemonic(std::string_view word) {
    if (word.empty() || word.size() > 4) return -1;
    int lo = 0, hi = mnemonic_count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compare(word, mnemonic_table[mid].name);
        if (c == 0) return mid;
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return -1;
}

const char* register_name(int reg) { return kRegisters[reg]; }

int pair_code(int reg, int fourth) {
    for (int p = 0; p < 4; ++p)
        if (pair_register(p, fourth) == reg) return p;
    return -1;
}

int pair_register(int p, int fourth) {
    static const int kPairs[3] = {reg_b, reg_d, reg_h};
    return p < 3 ? kPairs[p] : fourth;
}

int find_register(std::string_view word) {
    if (word.empty() || word.size() > 3) return -1;
    for (int r = 0; r <= reg_sp; ++r)
        if (compare(word, kRegisters[r]) == 0) return r;
    return -1;
}
