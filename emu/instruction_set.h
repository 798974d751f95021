// The КР580ВМ80А instruction set, written once over a state holder so that
// the one-instruction executor and the full-speed run share the same code:
// step(s, m) executes the instruction at s.PC. The holder needs the fields
// A B C D E H L F (uint8_t), PC SP (uint16_t), cycle_count (uint32_t),
// last_opcode, port_80, port_81, port_83 (uint8_t); memory is reached only
// through read_byte and write_byte. Addresses wrap at 16 bits everywhere.
//
// Rules of this simulator that differ from the 8080 datasheet: CALL pushes
// the address of the CALL itself and RET returns 3 bytes past the popped
// address; RST pushes nothing; ADC adds (v + CY) mod 256 as one operand; SBB
// sets C from old < v alone; INR/DCR set AC only when the low nibble wraps;
// the logical group clears AC; DAA acts only right after an addition into A.
// Every instruction but PCHL ends with last_opcode <- opcode and
// F <- (F & D5h) | 02h; HLT and the unassigned opcodes leave PC in place.
#pragma once

#include <cstdint>

#include "emu/machine_state.h"
#include "emu/memory.h"

namespace i8080 {

constexpr uint8_t u8(unsigned x) { return static_cast<uint8_t>(x); }
constexpr uint16_t u16(unsigned x) { return static_cast<uint16_t>(x); }

// S, Z and P of every byte value.
struct SzpTable {
    uint8_t v[256];
};
constexpr SzpTable make_szp_table() {
    SzpTable t{};
    for (int x = 0; x < 256; ++x) {
        int ones = 0;
        for (int b = 0; b < 8; ++b) ones += (x >> b) & 1;
        t.v[x] = u8((x & 0x80 ? flag::S : 0) | (x == 0 ? flag::Z : 0) | (ones % 2 == 0 ? flag::P : 0));
    }
    return t;
}
inline constexpr SzpTable szp = make_szp_table();

constexpr uint8_t kArith = flag::S | flag::Z | flag::AC | flag::P | flag::C;
constexpr uint8_t kSzp = flag::S | flag::Z | flag::P;

// ---- Accumulator group 10kkksss / 11kkk110: k = ADD ADC SUB SBB ANA XRA ORA CMP

// ADD: C when the sum wraps, AC when its low nibble wraps.
template <class St>
[[gnu::always_inline]] inline void alu_add(St& s, uint8_t v) {
    const uint8_t old = s.A, r = u8(old + v);
    s.F = u8((s.F & ~kArith) | szp.v[r] | (r < old ? flag::C : 0) |
             ((r & 0x0F) < (old & 0x0F) ? flag::AC : 0));
    s.A = r;
}

// SUB and CMP: C when old < v, AC when the low nibble did not borrow.
template <class St>
[[gnu::always_inline]] inline uint8_t alu_sub_flags(St& s, uint8_t v, unsigned borrow) {
    const uint8_t old = s.A, r = u8(old - v - borrow);
    s.F = u8((s.F & ~kArith) | szp.v[r] | (old < v ? flag::C : 0) |
             ((r & 0x0F) <= (old & 0x0F) ? flag::AC : 0));
    return r;
}

// ANA XRA ORA: SZP of the result, AC and C cleared.
template <class St>
[[gnu::always_inline]] inline void alu_logic(St& s, uint8_t r) {
    s.F = u8((s.F & ~kArith) | szp.v[r]);
    s.A = r;
}

template <int K, class St>
[[gnu::always_inline]] inline void alu(St& s, uint8_t v) {
    const unsigned cy = s.F & flag::C;
    if constexpr (K == 0) alu_add(s, v);                    // ADD
    if constexpr (K == 1) alu_add(s, u8(v + cy));           // ADC: (v + CY) mod 256
    if constexpr (K == 2) s.A = alu_sub_flags(s, v, 0);     // SUB
    if constexpr (K == 3) s.A = alu_sub_flags(s, v, cy);    // SBB: C from old < v
    if constexpr (K == 4) alu_logic(s, u8(s.A & v));        // ANA
    if constexpr (K == 5) alu_logic(s, u8(s.A ^ v));        // XRA
    if constexpr (K == 6) alu_logic(s, u8(s.A | v));        // ORA
    if constexpr (K == 7) alu_sub_flags(s, v, 0);           // CMP
}

// INR: SZP; AC set when the low nibble wraps, else kept; C kept.
template <class St>
[[gnu::always_inline]] inline uint8_t inr(St& s, uint8_t x) {
    const uint8_t r = u8(x + 1);
    s.F = u8((s.F & ~kSzp) | szp.v[r] | ((r & 0x0F) == 0 ? flag::AC : 0));
    return r;
}

// DCR: SZP; AC set when the low nibble wraps, else kept; C kept.
template <class St>
[[gnu::always_inline]] inline uint8_t dcr(St& s, uint8_t x) {
    const uint8_t r = u8(x - 1);
    s.F = u8((s.F & ~kSzp) | szp.v[r] | ((r & 0x0F) == 0x0F ? flag::AC : 0));
    return r;
}

// DAA, only right after INR A, ADD, ADC, ADI or ACI; never clears C or AC.
template <class St>
[[gnu::always_inline]] inline void daa(St& s) {
    const uint8_t lo = s.last_opcode;
    if (!(lo == 0x3C || (lo >= 0x80 && lo <= 0x8F) || lo == 0xC6 || lo == 0xCE)) return;
    const uint8_t old = s.A;
    uint8_t a = old, f = s.F;
    if ((f & flag::AC) || (a & 0x0F) > 9) {
        a = u8(a + 6);
        if ((a & 0x0F) < (old & 0x0F)) {
            f |= flag::AC;
            if (a < old) f |= flag::C;
        }
    }
    if ((f & flag::C) || (a >> 4) > 9) a = u8((((a >> 4) + 6) & 0x0F) << 4 | (a & 0x0F));
    f = u8((f & ~kSzp) | szp.v[a]);
    if (a < old) f |= flag::C;
    if ((a & 0x0F) < (old & 0x0F)) f |= flag::AC;
    s.A = a;
    s.F = f;
}

// ---- Registers by their 3-bit code B C D E H L M A (M: the byte at HL).

template <int N, class St>
[[gnu::always_inline]] inline uint8_t& reg(St& s) {
    static_assert(N != 6, "M is memory");
    if constexpr (N == 0) return s.B;
    if constexpr (N == 1) return s.C;
    if constexpr (N == 2) return s.D;
    if constexpr (N == 3) return s.E;
    if constexpr (N == 4) return s.H;
    if constexpr (N == 5) return s.L;
    if constexpr (N == 7) return s.A;
}

template <int N, class St, class Mem>
[[gnu::always_inline]] inline uint8_t get(St& s, Mem& m) {
    if constexpr (N == 6) return read_byte(m, pair(s.H, s.L));
    else return reg<N>(s);
}

template <int N, class St, class Mem>
[[gnu::always_inline]] inline void put(St& s, Mem& m, uint8_t v) {
    if constexpr (N == 6) write_byte(m, pair(s.H, s.L), v);
    else reg<N>(s) = v;
}

// Register pairs by their 2-bit code BC DE HL SP.
template <int P, class St>
[[gnu::always_inline]] inline uint16_t get_pair(const St& s) {
    if constexpr (P == 0) return pair(s.B, s.C);
    if constexpr (P == 1) return pair(s.D, s.E);
    if constexpr (P == 2) return pair(s.H, s.L);
    if constexpr (P == 3) return s.SP;
}

template <int P, class St>
[[gnu::always_inline]] inline void set_pair(St& s, unsigned v) {
    if constexpr (P == 0) s.B = u8(v >> 8), s.C = u8(v);
    if constexpr (P == 1) s.D = u8(v >> 8), s.E = u8(v);
    if constexpr (P == 2) s.H = u8(v >> 8), s.L = u8(v);
    if constexpr (P == 3) s.SP = u16(v);
}

// Conditions by their 3-bit code NZ Z NC C PO PE P M.
template <int K>
[[gnu::always_inline]] inline bool condition(uint8_t f) {
    constexpr uint8_t bit = K < 2 ? flag::Z : K < 4 ? flag::C : K < 6 ? flag::P : flag::S;
    return (K & 1) ? (f & bit) != 0 : (f & bit) == 0;
}

// The parallel interface: the control word is usable when (port_83 & E4h) = 80h;
// bit 4 makes port 80h an input, bit 1 port 81h.
template <class St>
[[gnu::always_inline]] inline void port_out(St& s, uint8_t port) {
    const bool usable = (s.port_83 & 0xE4) == 0x80;
    if (port == 0x83) s.port_83 = s.A;
    else if (port == 0x80 && usable && !(s.port_83 & 0x10)) s.port_80 = s.A;
    else if (port == 0x81 && usable && !(s.port_83 & 0x02)) s.port_81 = s.A;
}

template <class St>
[[gnu::always_inline]] inline void port_in(St& s, uint8_t port) {
    const bool usable = (s.port_83 & 0xE4) == 0x80;
    if (port == 0x80 && usable && (s.port_83 & 0x10)) s.A = s.port_80;
    else if (port == 0x81 && usable && (s.port_83 & 0x02)) s.A = s.port_81;
}

// clang-format off
#define KIT_X8(M, ...) M(0, __VA_ARGS__) M(1, __VA_ARGS__) M(2, __VA_ARGS__) M(3, __VA_ARGS__) \
                       M(4, __VA_ARGS__) M(5, __VA_ARGS__) M(6, __VA_ARGS__) M(7, __VA_ARGS__)
#define KIT_X8B(M, ...) M(0, __VA_ARGS__) M(1, __VA_ARGS__) M(2, __VA_ARGS__) M(3, __VA_ARGS__) \
                        M(4, __VA_ARGS__) M(5, __VA_ARGS__) M(6, __VA_ARGS__) M(7, __VA_ARGS__)
#define KIT_X4(M, ...) M(0, __VA_ARGS__) M(1, __VA_ARGS__) M(2, __VA_ARGS__) M(3, __VA_ARGS__)

// MOV 01dddsss: 5 states, 7 with M.  (01110110 is HLT.)
#define KIT_MOV(S_, D_) case 0x40 | (D_) << 3 | (S_): put<D_>(s, m, get<S_>(s, m)); \
                        cycles = ((D_) == 6 || (S_) == 6) ? 7 : 5; break;
#define KIT_MOV_ROW(D_, _) KIT_MOV(0, D_) KIT_MOV(1, D_) KIT_MOV(2, D_) KIT_MOV(3, D_) \
                           KIT_MOV(4, D_) KIT_MOV(5, D_) KIT_MOV(6, D_) KIT_MOV(7, D_)
// ADD..CMP 10kkksss: 4 states, 7 with M.  ADI..CPI 11kkk110 d8: 7 states.
#define KIT_ALU(S_, K_) case 0x80 | (K_) << 3 | (S_): alu<K_>(s, get<S_>(s, m)); \
                        cycles = (S_) == 6 ? 7 : 4; break;
#define KIT_ALU_ROW(K_, _) KIT_X8B(KIT_ALU, K_) \
                        case 0xC6 | (K_) << 3: alu<K_>(s, imm8()); cycles = 7; break;
// INR 00rrr100, DCR 00rrr101: 5 states, 10 with M.  MVI 00rrr110 d8: 7, 10 with M.
#define KIT_INR_DCR_MVI(R_, _) \
    case 0x04 | (R_) << 3: put<R_>(s, m, inr(s, get<R_>(s, m))); cycles = (R_) == 6 ? 10 : 5; break; \
    case 0x05 | (R_) << 3: put<R_>(s, m, dcr(s, get<R_>(s, m))); cycles = (R_) == 6 ? 10 : 5; break; \
    case 0x06 | (R_) << 3: put<R_>(s, m, imm8()); cycles = (R_) == 6 ? 10 : 7; break;
// LXI 00pp0001 d16: 10.  INX 00pp0011, DCX 00pp1011: 5.
// DAD 00pp1001: 10, only C changes (set when HL + pair exceeds FFFFh).
#define KIT_PAIR_OPS(P_, _) \
    case 0x01 | (P_) << 4: set_pair<P_>(s, imm16()); cycles = 10; break; \
    case 0x03 | (P_) << 4: set_pair<P_>(s, get_pair<P_>(s) + 1u); cycles = 5; break; \
    case 0x0B | (P_) << 4: set_pair<P_>(s, get_pair<P_>(s) - 1u); cycles = 5; break; \
    case 0x09 | (P_) << 4: { \
        const uint32_t sum = uint32_t{get_pair<2>(s)} + get_pair<P_>(s); \
        set_pair<2>(s, sum); \
        s.F = u8((s.F & ~flag::C) | (sum > 0xFFFF ? flag::C : 0)); \
        cycles = 10; break; }
// PUSH 11pp0101: 11.  POP 11pp0001: 10.  (pp = 3: PSW, A high and F low.)
#define KIT_PUSH_POP(P_, _) \
    case 0xC5 | (P_) << 4: push((P_) == 3 ? pair(s.A, s.F) : get_pair<P_ == 3 ? 0 : P_>(s)); \
        cycles = 11; break; \
    case 0xC1 | (P_) << 4: { const uint16_t v = pop(); \
        if constexpr ((P_) == 3) s.A = u8(v >> 8), s.F = u8(v); else set_pair<P_>(s, v); \
        cycles = 10; break; }
// Rcc 11ccc000: 11 returned / 5 not.  Jcc 11ccc010 a16: 10 / 10.
// Ccc 11ccc100 a16: 17 called / 11 not.  RST 11nnn111: 11, nothing pushed.
#define KIT_BRANCHES(K_, _) \
    case 0xC0 | (K_) << 3: cycles = 5; \
        if (condition<K_>(s.F)) { next = u16(pop() + 3); cycles = 11; } break; \
    case 0xC2 | (K_) << 3: { const uint16_t a = imm16(); if (condition<K_>(s.F)) next = a; \
        cycles = 10; break; } \
    case 0xC4 | (K_) << 3: { const uint16_t a = imm16(); \
        cycles = 11; if (condition<K_>(s.F)) { push(pc); next = a; cycles = 17; } break; } \
    case 0xC7 | (K_) << 3: next = u16((K_) * 8); cycles = 11; break;
// clang-format on

// Executes the instruction at s.PC and adds its states to s.cycle_count.
template <class St, class Mem>
[[gnu::always_inline]] inline void step(St& s, Mem& m) {
    const uint16_t pc = s.PC;
    const uint8_t op = read_byte(m, pc);
    uint16_t next = u16(pc + 1);
    uint32_t cycles = 0;
    auto imm8 = [&] {
        const uint8_t v = read_byte(m, next);
        next = u16(next + 1);
        return v;
    };
    auto imm16 = [&] {
        const uint8_t lo = imm8();
        return pair(imm8(), lo);
    };
    auto push = [&](uint16_t v) {
        s.SP = u16(s.SP - 1);
        write_byte(m, s.SP, v >> 8);
        s.SP = u16(s.SP - 1);
        write_byte(m, s.SP, v & 0xFF);
    };
    auto pop = [&] {
        const uint8_t lo = read_byte(m, s.SP);
        const uint8_t hi = read_byte(m, u16(s.SP + 1));
        s.SP = u16(s.SP + 2);
        return pair(hi, lo);
    };

    switch (op) {
        KIT_MOV_ROW(0, 0) KIT_MOV_ROW(1, 0) KIT_MOV_ROW(2, 0) KIT_MOV_ROW(3, 0)
        KIT_MOV_ROW(4, 0) KIT_MOV_ROW(5, 0) KIT_MOV_ROW(7, 0)
        KIT_MOV(0, 6) KIT_MOV(1, 6) KIT_MOV(2, 6) KIT_MOV(3, 6)   // MOV M,r
        KIT_MOV(4, 6) KIT_MOV(5, 6) KIT_MOV(7, 6)
        KIT_X8(KIT_ALU_ROW, 0)
        KIT_X8(KIT_INR_DCR_MVI, 0)
        KIT_X4(KIT_PAIR_OPS, 0)
        KIT_X4(KIT_PUSH_POP, 0)
        KIT_X8(KIT_BRANCHES, 0)

    case 0x00: cycles = 4; break;                                   // NOP
    case 0x02: write_byte(m, get_pair<0>(s), s.A); cycles = 7; break;  // STAX B
    case 0x12: write_byte(m, get_pair<1>(s), s.A); cycles = 7; break;  // STAX D
    case 0x0A: s.A = read_byte(m, get_pair<0>(s)); cycles = 7; break;  // LDAX B
    case 0x1A: s.A = read_byte(m, get_pair<1>(s)); cycles = 7; break;  // LDAX D
    case 0x22: {                                                     // SHLD a16
        const uint16_t a = imm16();
        write_byte(m, a, s.L);
        write_byte(m, u16(a + 1), s.H);
        cycles = 16;
        break;
    }
    case 0x2A: {                                                     // LHLD a16
        const uint16_t a = imm16();
        s.L = read_byte(m, a);
        s.H = read_byte(m, u16(a + 1));
        cycles = 16;
        break;
    }
    case 0x32: write_byte(m, imm16(), s.A); cycles = 13; break;     // STA a16
    case 0x3A: s.A = read_byte(m, imm16()); cycles = 13; break;     // LDA a16

    // Rotates: 4 states, only C changes.
    case 0x07:                                                       // RLC
        s.F = u8((s.F & ~flag::C) | (s.A >> 7));
        s.A = u8(s.A << 1 | s.A >> 7);
        cycles = 4;
        break;
    case 0x0F:                                                       // RRC
        s.F = u8((s.F & ~flag::C) | (s.A & 1));
        s.A = u8(s.A >> 1 | s.A << 7);
        cycles = 4;
        break;
    case 0x17: {                                                     // RAL
        const uint8_t cy = s.F & flag::C;
        s.F = u8((s.F & ~flag::C) | (s.A >> 7));
        s.A = u8(s.A << 1 | cy);
        cycles = 4;
        break;
    }
    case 0x1F: {                                                     // RAR
        const uint8_t cy = s.F & flag::C;
        s.F = u8((s.F & ~flag::C) | (s.A & 1));
        s.A = u8(s.A >> 1 | cy << 7);
        cycles = 4;
        break;
    }
    case 0x27: daa(s); cycles = 4; break;                           // DAA
    case 0x2F: s.A = u8(~s.A); cycles = 4; break;                   // CMA
    case 0x37: s.F |= flag::C; cycles = 4; break;                   // STC
    case 0x3F: s.F ^= flag::C; cycles = 4; break;                   // CMC

    case 0x76: next = pc; cycles = 7; break;                        // HLT: PC stays
    case 0xC3: next = imm16(); cycles = 10; break;                  // JMP a16
    case 0xC9: next = u16(pop() + 3); cycles = 10; break;           // RET: past the CALL
    case 0xCD: {                                                     // CALL a16
        const uint16_t a = imm16();
        push(pc);  // the address of the CALL itself
        next = a;
        cycles = 17;
        break;
    }
    case 0xD3: port_out(s, imm8()); cycles = 10; break;             // OUT d8
    case 0xDB: port_in(s, imm8()); cycles = 10; break;              // IN d8
    case 0xE3: {                                                     // XTHL
        const uint8_t l = read_byte(m, s.SP), h = read_byte(m, u16(s.SP + 1));
        write_byte(m, u16(s.SP + 1), s.H);
        write_byte(m, s.SP, s.L);
        s.H = h;
        s.L = l;
        cycles = 18;
        break;
    }
    case 0xE9:                                                       // PCHL
        // Sets PC and nothing else: last_opcode and F are left as they are.
        s.PC = get_pair<2>(s);
        s.cycle_count += 5;
        return;
    case 0xEB: {                                                     // XCHG
        const uint8_t d = s.D, e = s.E;
        s.D = s.H, s.E = s.L;
        s.H = d, s.L = e;
        cycles = 4;
        break;
    }
    case 0xF3: case 0xFB: cycles = 4; break;                        // DI, EI: no interrupts
    case 0xF9: s.SP = get_pair<2>(s); cycles = 5; break;            // SPHL

    // Unassigned: PC stays, no states.
    case 0x08: case 0x10: case 0x18: case 0x20: case 0x28: case 0x30: case 0x38:
    case 0xCB: case 0xD9: case 0xDD: case 0xED: case 0xFD:
        next = pc;
        break;
    }
    s.cycle_count += cycles;
    s.last_opcode = op;
    s.F = u8((s.F & flag::keep) | flag::set);
    s.PC = next;
}

#undef KIT_X8
#undef KIT_X8B
#undef KIT_X4
#undef KIT_MOV
#undef KIT_MOV_ROW
#undef KIT_ALU
#undef KIT_ALU_ROW
#undef KIT_INR_DCR_MVI
#undef KIT_PAIR_OPS
#undef KIT_PUSH_POP
#undef KIT_BRANCHES

}  // namespace i8080

// The state a full-speed run holds in local variables while it runs.
struct HotState {
    uint8_t A, B, C, D, E, H, L, F;
    uint16_t PC, SP;
    uint32_t cycle_count;
    uint8_t last_opcode, port_80, port_81, port_83;
};

inline HotState hot_state_load(const MachineState& s) {
    return {s.A, s.B, s.C, s.D, s.E, s.H, s.L, s.F, s.PC, s.SP,
            s.cycle_count, s.last_opcode, s.port_80, s.port_81, s.port_83};
}

inline void hot_state_store(MachineState& s, const HotState& h) {
    s.A = h.A, s.B = h.B, s.C = h.C, s.D = h.D, s.E = h.E, s.H = h.H, s.L = h.L, s.F = h.F;
    s.PC = h.PC, s.SP = h.SP;
    s.cycle_count = h.cycle_count;
    s.last_opcode = h.last_opcode;
    s.port_80 = h.port_80, s.port_81 = h.port_81, s.port_83 = h.port_83;
}
