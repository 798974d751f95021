// The КР580ВМ80А instruction set, written once over a state holder so that
// the one-instruction executor and the full-speed run share the same code:
// effect<M, Op> is what opcode Op does in model M, finish<M, Op> its close,
// step<M>(s, m) one dispatch over all 256 (the run loop threads them itself,
// fast_run.cpp). The model is a template parameter: each model is its own
// compiled code, with no test of the model per instruction.
// The holder needs the fields
// A F (uint8_t), B C D E H L (uint8_t) or BC DE HL (uint16_t), PC SP (uint16_t), cycle_count (uint32_t),
// last_opcode, port_80, port_81, port_83 (uint8_t); memory is reached only
// through read_byte and write_byte. Addresses wrap at 16 bits everywhere.
//
// Rules of the kit's model that differ from the 8080 datasheet: CALL pushes
// the address of the CALL itself and RET returns 3 bytes past the popped
// address; RST pushes nothing; ADC adds (v + CY) mod 256 as one operand; SBB
// sets C from old < v alone; INR/DCR set AC only when the low nibble wraps;
// the logical group clears AC; DAA acts only right after an addition into A.
// Every instruction but PCHL ends with last_opcode <- opcode and
// F <- (F & D5h) | 02h; HLT and the unassigned opcodes leave PC in place.
//
// The exact model is the datasheet's: CALL pushes the address after it, RET
// pops PC, RST pushes the address after it; ADC, SBB and the subtractions are
// 9-bit sums with the carry in (A + ~v + ~CY for a subtraction, AC its carry
// out of bit 3); ANA sets AC from bit 3 of A | v; INR/DCR always set AC; DAA
// adjusts from A and the flags alone; the unassigned opcodes are NOP, JMP,
// RET and CALL. Every instruction, PCHL too, records itself and normalises F.
#pragma once

#include <cstdint>

#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

// Forces the small helpers of one instruction into the caller's code, so the
// state the full-speed run holds in local variables never goes to memory.
#define KIT_INLINE __attribute__((always_inline))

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
KIT_INLINE inline void alu_add(St& s, uint8_t v) {
    const uint8_t old = s.A, r = u8(old + v);
    s.F = u8((s.F & ~kArith) | szp.v[r] | (r < old ? flag::C : 0) | ((r & 0x0F) < (old & 0x0F) ? flag::AC : 0));
    s.A = r;
}

// SUB and CMP: C when old < v, AC when the low nibble did not borrow.
template <class St>
KIT_INLINE inline uint8_t alu_sub_flags(St& s, uint8_t v, unsigned borrow) {
    const uint8_t old = s.A, r = u8(old - v - borrow);
    s.F = u8((s.F & ~kArith) | szp.v[r] | (old < v ? flag::C : 0) | ((r & 0x0F) <= (old & 0x0F) ? flag::AC : 0));
    return r;
}

// ANA XRA ORA: SZP of the result, AC and C cleared.
template <class St>
KIT_INLINE inline void alu_logic(St& s, uint8_t r) {
    s.F = u8((s.F & ~kArith) | szp.v[r]);
    s.A = r;
}

// The exact model's addition: the 9-bit sum old + v + cy, AC the carry out of bit 3.
template <class St>
KIT_INLINE inline void alu_add_exact(St& s, uint8_t v, unsigned cy) {
    const unsigned old = s.A, sum = old + v + cy;
    s.F = u8((s.F & ~kArith) | szp.v[u8(sum)] | (sum >> 8) | ((old ^ v ^ sum) & flag::AC));
    s.A = u8(sum);
}

// The exact model's subtraction, as the 8080 does it: old + ~v + ~cy; C is
// the borrow (no carry out of bit 7), AC the carry out of bit 3 of that sum.
template <class St>
KIT_INLINE inline uint8_t alu_sub_exact(St& s, uint8_t v, unsigned cy) {
    const unsigned old = s.A, nv = u8(~v), sum = old + nv + (cy ^ 1);
    s.F = u8((s.F & ~kArith) | szp.v[u8(sum)] | ((sum >> 8) ^ 1) | ((old ^ nv ^ sum) & flag::AC));
    return u8(sum);
}

template <CpuModel M, int K, class St>
KIT_INLINE inline void alu(St& s, uint8_t v) {
    const unsigned cy = s.F & flag::C;
    if constexpr (M == CpuModel::exact) {
        if constexpr (K == 0) alu_add_exact(s, v, 0);         // ADD
        if constexpr (K == 1) alu_add_exact(s, v, cy);        // ADC
        if constexpr (K == 2) s.A = alu_sub_exact(s, v, 0);   // SUB
        if constexpr (K == 3) s.A = alu_sub_exact(s, v, cy);  // SBB
        if constexpr (K == 4) {                               // ANA: AC from bit 3 of A | v
            const uint8_t ac = u8(((s.A | v) & 0x08) << 1);
            alu_logic(s, u8(s.A & v));
            s.F |= ac;
        }
        if constexpr (K == 5) alu_logic(s, u8(s.A ^ v));  // XRA
        if constexpr (K == 6) alu_logic(s, u8(s.A | v));  // ORA
        if constexpr (K == 7) alu_sub_exact(s, v, 0);     // CMP
        return;
    }
    if constexpr (K == 0) alu_add(s, v);                  // ADD
    if constexpr (K == 1) alu_add(s, u8(v + cy));         // ADC: (v + CY) mod 256
    if constexpr (K == 2) s.A = alu_sub_flags(s, v, 0);   // SUB
    if constexpr (K == 3) s.A = alu_sub_flags(s, v, cy);  // SBB: C from old < v
    if constexpr (K == 4) alu_logic(s, u8(s.A & v));      // ANA
    if constexpr (K == 5) alu_logic(s, u8(s.A ^ v));      // XRA
    if constexpr (K == 6) alu_logic(s, u8(s.A | v));      // ORA
    if constexpr (K == 7) alu_sub_flags(s, v, 0);         // CMP
}

// INR: SZP; C kept. AC when the low nibble wraps: the kit's model keeps AC
// otherwise, the exact model clears it.
template <CpuModel M, class St>
KIT_INLINE inline uint8_t inr(St& s, uint8_t x) {
    const uint8_t r = u8(x + 1);
    constexpr uint8_t mask = M == CpuModel::exact ? kSzp | flag::AC : kSzp;
    s.F = u8((s.F & ~mask) | szp.v[r] | ((r & 0x0F) == 0 ? flag::AC : 0));
    return r;
}

// DCR: SZP; C kept. The kit's model sets AC when the low nibble wraps and
// keeps it otherwise; the exact model adds FFh, so AC is the carry out of
// bit 3: set unless the low nibble of the result is 0Fh.
template <CpuModel M, class St>
KIT_INLINE inline uint8_t dcr(St& s, uint8_t x) {
    const uint8_t r = u8(x - 1);
    if constexpr (M == CpuModel::exact)
        s.F = u8((s.F & ~(kSzp | flag::AC)) | szp.v[r] | ((r & 0x0F) != 0x0F ? flag::AC : 0));
    else s.F = u8((s.F & ~kSzp) | szp.v[r] | ((r & 0x0F) == 0x0F ? flag::AC : 0));
    return r;
}

// The exact model's DAA: both corrections decided from A and the flags as
// they are, added in one addition; AC its carry out of bit 3, C set by the
// 60h correction and never cleared.
template <class St>
KIT_INLINE inline void daa_exact(St& s) {
    const unsigned a = s.A;
    unsigned add = 0, cy = s.F & flag::C;
    if ((a & 0x0F) > 9 || (s.F & flag::AC)) add = 0x06;
    if (a > 0x99 || cy) add |= 0x60, cy = flag::C;
    const unsigned sum = a + add;
    s.F = u8((s.F & ~kArith) | szp.v[u8(sum)] | ((a ^ add ^ sum) & flag::AC) | cy);
    s.A = u8(sum);
}

// The kit's DAA, only right after INR A, ADD, ADC, ADI or ACI; never clears C or AC.
template <class St>
KIT_INLINE inline void daa(St& s) {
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
// A holder keeps either the six bytes B C D E H L or the three pairs BC DE
// HL (uint16_t); the run loop keeps pairs, so they take three machine
// registers instead of six.

template <class St>
concept PairHolder = requires(St& s) {
    s.BC;
    s.DE;
    s.HL;
};

template <int P, class St>
KIT_INLINE inline auto& pair_field(St& s) {
    if constexpr (P == 0) return s.BC;
    if constexpr (P == 1) return s.DE;
    if constexpr (P == 2) return s.HL;
}

template <int N, class St>
KIT_INLINE inline uint8_t get_reg(const St& s) {
    static_assert(N != 6, "M is memory");
    if constexpr (N == 7) return s.A;
    else if constexpr (PairHolder<St>) return N & 1 ? u8(pair_field<N / 2>(s)) : u8(pair_field<N / 2>(s) >> 8);
    else if constexpr (N == 0) return s.B;
    else if constexpr (N == 1) return s.C;
    else if constexpr (N == 2) return s.D;
    else if constexpr (N == 3) return s.E;
    else if constexpr (N == 4) return s.H;
    else return s.L;
}

template <int N, class St>
KIT_INLINE inline void set_reg(St& s, uint8_t v) {
    static_assert(N != 6, "M is memory");
    if constexpr (N == 7) {
        s.A = v;
    } else if constexpr (PairHolder<St>) {
        auto& p = pair_field<N / 2>(s);
        p = N & 1 ? u16((p & 0xFF00) | v) : u16((p & 0x00FF) | v << 8);
    } else if constexpr (N == 0) s.B = v;
    else if constexpr (N == 1) s.C = v;
    else if constexpr (N == 2) s.D = v;
    else if constexpr (N == 3) s.E = v;
    else if constexpr (N == 4) s.H = v;
    else s.L = v;
}

// Register pairs by their 2-bit code BC DE HL SP.
template <int P, class St>
KIT_INLINE inline uint16_t get_pair(const St& s) {
    if constexpr (P == 3) return s.SP;
    else if constexpr (PairHolder<St>) return pair_field<P>(s);
    else if constexpr (P == 0) return pair(s.B, s.C);
    else if constexpr (P == 1) return pair(s.D, s.E);
    else return pair(s.H, s.L);
}

template <int P, class St>
KIT_INLINE inline void set_pair(St& s, unsigned v) {
    if constexpr (P == 3) s.SP = u16(v);
    else if constexpr (PairHolder<St>) pair_field<P>(s) = u16(v);
    else if constexpr (P == 0) s.B = u8(v >> 8), s.C = u8(v);
    else if constexpr (P == 1) s.D = u8(v >> 8), s.E = u8(v);
    else s.H = u8(v >> 8), s.L = u8(v);
}

template <int N, class St, class Mem>
KIT_INLINE inline uint8_t get(St& s, Mem& m) {
    if constexpr (N == 6) return read_byte(m, get_pair<2>(s));
    else return get_reg<N>(s);
}

template <int N, class St, class Mem>
KIT_INLINE inline void put(St& s, Mem& m, uint8_t v) {
    if constexpr (N == 6) write_byte(m, get_pair<2>(s), v);
    else set_reg<N>(s, v);
}

// Conditions by their 3-bit code NZ Z NC C PO PE P M: the even codes hold
// when their flag is clear, the odd ones when it is set.
constexpr bool condition_holds(unsigned k, uint8_t f) {
    const uint8_t bit = k < 2 ? flag::Z : k < 4 ? flag::C : k < 6 ? flag::P : flag::S;
    return (k & 1) ? (f & bit) != 0 : (f & bit) == 0;
}

template <int K>
KIT_INLINE inline bool condition(uint8_t f) {
    static_assert(K >= 0 && K < 8);
    return condition_holds(K, f);
}

// The parallel interface: the control word is usable when (port_83 & E4h) = 80h;
// bit 4 makes port 80h an input, bit 1 port 81h.
template <class St>
KIT_INLINE inline void port_out(St& s, uint8_t port) {
    const bool usable = (s.port_83 & 0xE4) == 0x80;
    if (port == 0x83) s.port_83 = s.A;
    else if (port == 0x80 && usable && !(s.port_83 & 0x10)) s.port_80 = s.A;
    else if (port == 0x81 && usable && !(s.port_83 & 0x02)) s.port_81 = s.A;
}

template <class St>
KIT_INLINE inline void port_in(St& s, uint8_t port) {
    const bool usable = (s.port_83 & 0xE4) == 0x80;
    if (port == 0x80 && usable && (s.port_83 & 0x10)) s.A = s.port_80;
    else if (port == 0x81 && usable && (s.port_83 & 0x02)) s.A = s.port_81;
}

// ---- Operand fetch and stack, over the working copy `next` of PC.

template <class Mem>
KIT_INLINE inline uint8_t imm8(Mem& m, uint16_t& next) {
    const uint8_t v = read_byte(m, next);
    next = u16(next + 1);
    return v;
}

template <class Mem>
KIT_INLINE inline uint16_t imm16(Mem& m, uint16_t& next) {
    const uint8_t lo = imm8(m, next);
    return pair(imm8(m, next), lo);
}

// High byte at SP - 1, low byte at SP - 2.
template <class St, class Mem>
KIT_INLINE inline void push(St& s, Mem& m, uint16_t v) {
    s.SP = u16(s.SP - 1);
    write_byte(m, s.SP, v >> 8);
    s.SP = u16(s.SP - 1);
    write_byte(m, s.SP, v & 0xFF);
}

template <class St, class Mem>
KIT_INLINE inline uint16_t pop(St& s, Mem& m) {
    const uint8_t lo = read_byte(m, s.SP);
    const uint8_t hi = read_byte(m, u16(s.SP + 1));
    s.SP = u16(s.SP + 2);
    return pair(hi, lo);
}

constexpr bool unassigned(int op) {
    return op == 0x08 || op == 0x10 || op == 0x18 || op == 0x20 || op == 0x28 || op == 0x30 || op == 0x38 ||
           op == 0xCB || op == 0xD9 || op == 0xDD || op == 0xED || op == 0xFD;
}

// The opcode that op acts as: in the exact model the unassigned ones decode
// as NOP, JMP (CB), RET (D9) or CALL (DD ED FD); otherwise op itself.
template <CpuModel M>
constexpr int decoded(int op) {
    if (M != CpuModel::exact || !unassigned(op)) return op;
    return op == 0xCB ? 0xC3 : op == 0xD9 ? 0xC9 : (op & 0x0F) == 0x0D ? 0xCD : 0x00;
}

// Opcodes after which PC can be where it was: HLT, the kit's unassigned
// ones, and transfers whose target may be their own address.
template <CpuModel M>
constexpr bool may_stay(int op) {
    op = decoded<M>(op);
    const int x = op >> 6, z = op & 7;
    return unassigned(op) || op == 0x76 || op == 0xC3 || op == 0xC9 || op == 0xCD || op == 0xE9 ||
           (x == 3 && (z == 0 || z == 2 || z == 4 || z == 7));
}

// RST: a one-byte call in the exact model; the kit's model pushes nothing.
constexpr bool rst_pushes(CpuModel m) { return m == CpuModel::exact; }

// Calls and restarts: the kit's model pushes the address of the instruction
// itself (pc), the exact model the address after it (next).
template <CpuModel M>
KIT_INLINE inline uint16_t return_address(uint16_t pc, uint16_t next) {
    return M == CpuModel::exact ? next : pc;
}

// Returns: the kit's model goes 3 bytes past the popped address of the call.
template <CpuModel M, class St, class Mem>
KIT_INLINE inline uint16_t pop_return(St& s, Mem& m) {
    return M == CpuModel::exact ? pop(s, m) : u16(pop(s, m) + 3);
}

// The effect of opcode Op at address pc in model M (octal fields xx yyy zzz,
// y = pp q): next starts at pc + 1 and ends as the new PC; gives the states.
template <CpuModel M, int Op, class St, class Mem>
KIT_INLINE inline uint32_t effect(St& s, Mem& m, uint16_t pc, uint16_t& next) {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;
    if constexpr (decoded<M>(Op) != Op) {  // the exact model's aliases
        return effect<M, decoded<M>(Op)>(s, m, pc, next);
    } else if constexpr (unassigned(Op)) {  // the kit's model: PC stays, no states
        next = pc;
        return 0;
    } else if constexpr (Op == 0x76) {  // HLT: PC stays
        next = pc;
        return 7;
    } else if constexpr (x == 1) {  // MOV 01dddsss: 5, 7 with M
        put<y>(s, m, get<z>(s, m));
        return (y == 6 || z == 6) ? 7 : 5;
    } else if constexpr (x == 2) {  // ADD..CMP 10kkksss: 4, 7 with M
        alu<M, y>(s, get<z>(s, m));
        return z == 6 ? 7 : 4;
    } else if constexpr (x == 0) {
        if constexpr (Op == 0x00) {  // NOP
            return 4;
        } else if constexpr (z == 1 && q == 0) {  // LXI 00pp0001 d16
            set_pair<p>(s, imm16(m, next));
            return 10;
        } else if constexpr (z == 1) {  // DAD 00pp1001: only C, from the 17-bit sum
            const uint32_t sum = uint32_t{get_pair<2>(s)} + get_pair<p>(s);
            set_pair<2>(s, sum);
            s.F = u8((s.F & ~flag::C) | (sum > 0xFFFF ? flag::C : 0));
            return 10;
        } else if constexpr (Op == 0x02 || Op == 0x12) {  // STAX B, D
            write_byte(m, get_pair<p>(s), s.A);
            return 7;
        } else if constexpr (Op == 0x0A || Op == 0x1A) {  // LDAX B, D
            s.A = read_byte(m, get_pair<p>(s));
            return 7;
        } else if constexpr (Op == 0x22) {  // SHLD a16
            const uint16_t a = imm16(m, next);
            write_byte(m, a, get_reg<5>(s));
            write_byte(m, u16(a + 1), get_reg<4>(s));
            return 16;
        } else if constexpr (Op == 0x2A) {  // LHLD a16
            const uint16_t a = imm16(m, next);
            const uint8_t l = read_byte(m, a);
            set_pair<2>(s, pair(read_byte(m, u16(a + 1)), l));
            return 16;
        } else if constexpr (Op == 0x32) {  // STA a16
            write_byte(m, imm16(m, next), s.A);
            return 13;
        } else if constexpr (Op == 0x3A) {  // LDA a16
            s.A = read_byte(m, imm16(m, next));
            return 13;
        } else if constexpr (z == 3) {  // INX 00pp0011, DCX 00pp1011: 5
            set_pair<p>(s, q ? get_pair<p>(s) - 1u : get_pair<p>(s) + 1u);
            return 5;
        } else if constexpr (z == 4) {  // INR 00rrr100: 5, 10 with M
            put<y>(s, m, inr<M>(s, get<y>(s, m)));
            return y == 6 ? 10 : 5;
        } else if constexpr (z == 5) {  // DCR 00rrr101: 5, 10 with M
            put<y>(s, m, dcr<M>(s, get<y>(s, m)));
            return y == 6 ? 10 : 5;
        } else if constexpr (z == 6) {  // MVI 00rrr110 d8: 7, 10 with M
            put<y>(s, m, imm8(m, next));
            return y == 6 ? 10 : 7;
        } else {  // 00yyy111: 4 states each
            const uint8_t a = s.A, cy = s.F & flag::C;
            if constexpr (y == 0) s.F = u8((s.F & ~flag::C) | (a >> 7)), s.A = u8(a << 1 | a >> 7);  // RLC
            if constexpr (y == 1) s.F = u8((s.F & ~flag::C) | (a & 1)), s.A = u8(a >> 1 | a << 7);   // RRC
            if constexpr (y == 2) s.F = u8((s.F & ~flag::C) | (a >> 7)), s.A = u8(a << 1 | cy);      // RAL
            if constexpr (y == 3) s.F = u8((s.F & ~flag::C) | (a & 1)), s.A = u8(a >> 1 | cy << 7);  // RAR
            if constexpr (y == 4 && M == CpuModel::exact) daa_exact(s);                              // DAA
            if constexpr (y == 4 && M != CpuModel::exact) daa(s);
            if constexpr (y == 5) s.A = u8(~a);    // CMA
            if constexpr (y == 6) s.F |= flag::C;  // STC
            if constexpr (y == 7) s.F ^= flag::C;  // CMC
            return 4;
        }
    } else {
        // Conditional extras:   taken  not taken
        //   Rcc 11ccc000          11       5
        //   Jcc 11ccc010          10      10
        //   Ccc 11ccc100          17      11
        if constexpr (z == 0) {  // Rcc
            if (!condition<y>(s.F)) return 5;
            next = pop_return<M>(s, m);
            return 11;
        } else if constexpr (z == 1 && q == 0) {  // POP 11pp0001: 10 (pp = 3: PSW)
            const uint16_t v = pop(s, m);
            if constexpr (p == 3) s.A = u8(v >> 8), s.F = u8(v);
            else set_pair<p>(s, v);
            return 10;
        } else if constexpr (Op == 0xC9) {  // RET
            next = pop_return<M>(s, m);
            return 10;
        } else if constexpr (Op == 0xE9) {  // PCHL
            next = get_pair<2>(s);
            return 5;
        } else if constexpr (Op == 0xF9) {  // SPHL
            s.SP = get_pair<2>(s);
            return 5;
        } else if constexpr (z == 2) {  // Jcc a16
            const uint16_t a = imm16(m, next);
            if (condition<y>(s.F)) next = a;
            return 10;
        } else if constexpr (Op == 0xC3) {  // JMP a16
            next = imm16(m, next);
            return 10;
        } else if constexpr (Op == 0xD3) {  // OUT d8
            port_out(s, imm8(m, next));
            return 10;
        } else if constexpr (Op == 0xDB) {  // IN d8
            port_in(s, imm8(m, next));
            return 10;
        } else if constexpr (Op == 0xE3) {  // XTHL: SP unchanged
            const uint8_t l = read_byte(m, s.SP), h = read_byte(m, u16(s.SP + 1));
            write_byte(m, u16(s.SP + 1), get_reg<4>(s));
            write_byte(m, s.SP, get_reg<5>(s));
            set_pair<2>(s, pair(h, l));
            return 18;
        } else if constexpr (Op == 0xEB) {  // XCHG
            const uint16_t de = get_pair<1>(s);
            set_pair<1>(s, get_pair<2>(s));
            set_pair<2>(s, de);
            return 4;
        } else if constexpr (Op == 0xF3 || Op == 0xFB) {  // DI, EI: no interrupts simulated
            return 4;
        } else if constexpr (z == 4) {  // Ccc a16
            const uint16_t a = imm16(m, next);
            if (!condition<y>(s.F)) return 11;
            push(s, m, return_address<M>(pc, next));
            next = a;
            return 17;
        } else if constexpr (z == 5 && q == 0) {  // PUSH 11pp0101: 11 (pp = 3: A high, F low)
            if constexpr (p == 3) push(s, m, pair(s.A, s.F));
            else push(s, m, get_pair<p>(s));
            return 11;
        } else if constexpr (Op == 0xCD) {  // CALL a16
            const uint16_t a = imm16(m, next);
            push(s, m, return_address<M>(pc, next));
            next = a;
            return 17;
        } else if constexpr (z == 6) {  // ADI..CPI 11kkk110 d8: 7
            alu<M, y>(s, imm8(m, next));
            return 7;
        } else {  // RST 11nnn111: 11; the kit's model pushes nothing
            static_assert(z == 7);
            if constexpr (rst_pushes(M)) push(s, m, next);
            next = u16(y * 8);
            return 11;
        }
    }
}

// The close of an instruction: last_opcode <- Op and F <- (F & D5h) | 02h;
// the kit's PCHL leaves last_opcode and F as they are.
template <CpuModel M, int Op, class St>
KIT_INLINE inline void finish(St& s) {
    if constexpr (Op != 0xE9 || M == CpuModel::exact) {
        s.last_opcode = u8(Op);
        s.F = u8((s.F & flag::keep) | flag::set);
    }
}

// One macro call per opcode, 00h to FFh.
// clang-format off
#define KIT_X16(M, h) M(h##0) M(h##1) M(h##2) M(h##3) M(h##4) M(h##5) M(h##6) M(h##7) \
                      M(h##8) M(h##9) M(h##A) M(h##B) M(h##C) M(h##D) M(h##E) M(h##F)
#define KIT_X256(M) KIT_X16(M, 0x0) KIT_X16(M, 0x1) KIT_X16(M, 0x2) KIT_X16(M, 0x3) \
                    KIT_X16(M, 0x4) KIT_X16(M, 0x5) KIT_X16(M, 0x6) KIT_X16(M, 0x7) \
                    KIT_X16(M, 0x8) KIT_X16(M, 0x9) KIT_X16(M, 0xA) KIT_X16(M, 0xB) \
                    KIT_X16(M, 0xC) KIT_X16(M, 0xD) KIT_X16(M, 0xE) KIT_X16(M, 0xF)
// clang-format on

// Executes the instruction at s.PC in model M and adds its states to s.cycle_count.
template <CpuModel M, class St, class Mem>
KIT_INLINE inline void step(St& s, Mem& m) {
    const uint16_t pc = s.PC;
    uint16_t next = u16(pc + 1);
    switch (read_byte(m, pc)) {
#define KIT_STEP_CASE(N)                               \
    case N:                                            \
        s.cycle_count += effect<M, N>(s, m, pc, next); \
        finish<M, N>(s);                               \
        s.PC = next;                                   \
        return;
        KIT_X256(KIT_STEP_CASE)
#undef KIT_STEP_CASE
    }
}

}  // namespace i8080

// KIT_INLINE and KIT_X256 stay defined for the run loop that includes this header.
