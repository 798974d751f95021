/*
 * Turns emulated memory into 8080 assembly text and walks it instruction by instruction. One table
 * indexed by the opcode gives the text, the operand kind and the length; disassemble appends the
 * operand digits to that text, while next_instruction and instruction_distance need only lengths.
 * Addresses are 16-bit throughout, so instructions and walks run on from FFFFh to 0000h. Memory is
 * only read here.
 */
#include "emu/disassembler.h"

#include <cstring>

namespace {
// Short names keep eight table entries on a row; they are operand kinds, while the B inside the
// quoted texts is the processor's register.
constexpr OperandKind N = OperandKind::none, B = OperandKind::byte, W = OperandKind::word;

// Texts end where the operand's digits begin ("MVI  B, " + "0A").
// clang-format off
// Eight opcodes a row; the tag is the row's first opcode.
const InstructionInfo kInstructions[256] = {
    {"NOP", N, 1}, {"LXI  B, ", W, 3}, {"STAX B", N, 1}, {"INX  B", N, 1}, {"INR  B", N, 1}, {"DCR  B", N, 1}, {"MVI  B, ", B, 2}, {"RLC", N, 1},  // 00
    {"????", N, 1}, {"DAD  B", N, 1}, {"LDAX B", N, 1}, {"DCX  B", N, 1}, {"INR  C", N, 1}, {"DCR  C", N, 1}, {"MVI  C, ", B, 2}, {"RRC", N, 1},  // 08
    {"????", N, 1}, {"LXI  D, ", W, 3}, {"STAX D", N, 1}, {"INX  D", N, 1}, {"INR  D", N, 1}, {"DCR  D", N, 1}, {"MVI  D, ", B, 2}, {"RAL", N, 1},  // 10
    {"????", N, 1}, {"DAD  D", N, 1}, {"LDAX D", N, 1}, {"DCX  D", N, 1}, {"INR  E", N, 1}, {"DCR  E", N, 1}, {"MVI  E, ", B, 2}, {"RAR", N, 1},  // 18
    {"????", N, 1}, {"LXI  H, ", W, 3}, {"SHLD ", W, 3}, {"INX  H", N, 1}, {"INR  H", N, 1}, {"DCR  H", N, 1}, {"MVI  H, ", B, 2}, {"DAA", N, 1},  // 20
    {"????", N, 1}, {"DAD  H", N, 1}, {"LHLD ", W, 3}, {"DCX  H", N, 1}, {"INR  L", N, 1}, {"DCR  L", N, 1}, {"MVI  L, ", B, 2}, {"CMA", N, 1},  // 28
    {"????", N, 1}, {"LXI  SP, ", W, 3}, {"STA  ", W, 3}, {"INX  SP", N, 1}, {"INR  M", N, 1}, {"DCR  M", N, 1}, {"MVI  M, ", B, 2}, {"STC", N, 1},  // 30
    {"????", N, 1}, {"DAD  SP", N, 1}, {"LDA  ", W, 3}, {"DCX  SP", N, 1}, {"INR  A", N, 1}, {"DCR  A", N, 1}, {"MVI  A, ", B, 2}, {"CMC", N, 1},  // 38
    {"MOV  B, B", N, 1}, {"MOV  B, C", N, 1}, {"MOV  B, D", N, 1}, {"MOV  B, E", N, 1}, {"MOV  B, H", N, 1}, {"MOV  B, L", N, 1}, {"MOV  B, M", N, 1}, {"MOV  B, A", N, 1},  // 40
    {"MOV  C, B", N, 1}, {"MOV  C, C", N, 1}, {"MOV  C, D", N, 1}, {"MOV  C, E", N, 1}, {"MOV  C, H", N, 1}, {"MOV  C, L", N, 1}, {"MOV  C, M", N, 1}, {"MOV  C, A", N, 1},  // 48
    {"MOV  D, B", N, 1}, {"MOV  D, C", N, 1}, {"MOV  D, D", N, 1}, {"MOV  D, E", N, 1}, {"MOV  D, H", N, 1}, {"MOV  D, L", N, 1}, {"MOV  D, M", N, 1}, {"MOV  D, A", N, 1},  // 50
    {"MOV  E, B", N, 1}, {"MOV  E, C", N, 1}, {"MOV  E, D", N, 1}, {"MOV  E, E", N, 1}, {"MOV  E, H", N, 1}, {"MOV  E, L", N, 1}, {"MOV  E, M", N, 1}, {"MOV  E, A", N, 1},  // 58
    {"MOV  H, B", N, 1}, {"MOV  H, C", N, 1}, {"MOV  H, D", N, 1}, {"MOV  H, E", N, 1}, {"MOV  H, H", N, 1}, {"MOV  H, L", N, 1}, {"MOV  H, M", N, 1}, {"MOV  H, A", N, 1},  // 60
    {"MOV  L, B", N, 1}, {"MOV  L, C", N, 1}, {"MOV  L, D", N, 1}, {"MOV  L, E", N, 1}, {"MOV  L, H", N, 1}, {"MOV  L, L", N, 1}, {"MOV  L, M", N, 1}, {"MOV  L, A", N, 1},  // 68
    {"MOV  M, B", N, 1}, {"MOV  M, C", N, 1}, {"MOV  M, D", N, 1}, {"MOV  M, E", N, 1}, {"MOV  M, H", N, 1}, {"MOV  M, L", N, 1}, {"HLT", N, 1}, {"MOV  M, A", N, 1},  // 70
    {"MOV  A, B", N, 1}, {"MOV  A, C", N, 1}, {"MOV  A, D", N, 1}, {"MOV  A, E", N, 1}, {"MOV  A, H", N, 1}, {"MOV  A, L", N, 1}, {"MOV  A, M", N, 1}, {"MOV  A, A", N, 1},  // 78
    {"ADD  B", N, 1}, {"ADD  C", N, 1}, {"ADD  D", N, 1}, {"ADD  E", N, 1}, {"ADD  H", N, 1}, {"ADD  L", N, 1}, {"ADD  M", N, 1}, {"ADD  A", N, 1},  // 80
    {"ADC  B", N, 1}, {"ADC  C", N, 1}, {"ADC  D", N, 1}, {"ADC  E", N, 1}, {"ADC  H", N, 1}, {"ADC  L", N, 1}, {"ADC  M", N, 1}, {"ADC  A", N, 1},  // 88
    {"SUB  B", N, 1}, {"SUB  C", N, 1}, {"SUB  D", N, 1}, {"SUB  E", N, 1}, {"SUB  H", N, 1}, {"SUB  L", N, 1}, {"SUB  M", N, 1}, {"SUB  A", N, 1},  // 90
    {"SBB  B", N, 1}, {"SBB  C", N, 1}, {"SBB  D", N, 1}, {"SBB  E", N, 1}, {"SBB  H", N, 1}, {"SBB  L", N, 1}, {"SBB  M", N, 1}, {"SBB  A", N, 1},  // 98
    {"ANA  B", N, 1}, {"ANA  C", N, 1}, {"ANA  D", N, 1}, {"ANA  E", N, 1}, {"ANA  H", N, 1}, {"ANA  L", N, 1}, {"ANA  M", N, 1}, {"ANA  A", N, 1},  // A0
    {"XRA  B", N, 1}, {"XRA  C", N, 1}, {"XRA  D", N, 1}, {"XRA  E", N, 1}, {"XRA  H", N, 1}, {"XRA  L", N, 1}, {"XRA  M", N, 1}, {"XRA  A", N, 1},  // A8
    {"ORA  B", N, 1}, {"ORA  C", N, 1}, {"ORA  D", N, 1}, {"ORA  E", N, 1}, {"ORA  H", N, 1}, {"ORA  L", N, 1}, {"ORA  M", N, 1}, {"ORA  A", N, 1},  // B0
    {"CMP  B", N, 1}, {"CMP  C", N, 1}, {"CMP  D", N, 1}, {"CMP  E", N, 1}, {"CMP  H", N, 1}, {"CMP  L", N, 1}, {"CMP  M", N, 1}, {"CMP  A", N, 1},  // B8
    {"RNZ", N, 1}, {"POP  B", N, 1}, {"JNZ  ", W, 3}, {"JMP  ", W, 3}, {"CNZ  ", W, 3}, {"PUSH B", N, 1}, {"ADI  ", B, 2}, {"RST  0", N, 1},  // C0
    {"RZ", N, 1}, {"RET", N, 1}, {"JZ   ", W, 3}, {"????", N, 1}, {"CZ   ", W, 3}, {"CALL ", W, 3}, {"ACI  ", B, 2}, {"RST  1", N, 1},  // C8
    {"RNC", N, 1}, {"POP  D", N, 1}, {"JNC  ", W, 3}, {"OUT  ", B, 2}, {"CNC  ", W, 3}, {"PUSH D", N, 1}, {"SUI  ", B, 2}, {"RST  2", N, 1},  // D0
    {"RC", N, 1}, {"????", N, 1}, {"JC   ", W, 3}, {"IN   ", B, 2}, {"CC   ", W, 3}, {"????", N, 1}, {"SBI  ", B, 2}, {"RST  3", N, 1},  // D8
    {"RPO", N, 1}, {"POP  H", N, 1}, {"JPO  ", W, 3}, {"XTHL", N, 1}, {"CPO  ", W, 3}, {"PUSH H", N, 1}, {"ANI  ", B, 2}, {"RST  4", N, 1},  // E0
    {"RPE", N, 1}, {"PCHL", N, 1}, {"JPE  ", W, 3}, {"XCHG", N, 1}, {"CPE  ", W, 3}, {"????", N, 1}, {"XRI  ", B, 2}, {"RST  5", N, 1},  // E8
    {"RP", N, 1}, {"POP  PSW", N, 1}, {"JP   ", W, 3}, {"DI", N, 1}, {"CP   ", W, 3}, {"PUSH PSW", N, 1}, {"ORI  ", B, 2}, {"RST  6", N, 1},  // F0
    {"RM", N, 1}, {"SPHL", N, 1}, {"JM   ", W, 3}, {"EI", N, 1}, {"CM   ", W, 3}, {"????", N, 1}, {"CPI  ", B, 2}, {"RST  7", N, 1},  // F8
};
// clang-format on

}  // namespace

const InstructionInfo& instruction_info(uint8_t opcode) { return kInstructions[opcode]; }

uint16_t next_instruction(const EmulatedMemory& m, uint16_t address) {
    // The cast wraps the sum: a three-byte instruction at FFFEh is followed by 0001h.
    return static_cast<uint16_t>(address + instruction_length(read_byte(m, address)));
}

// For the bytes 01 34 12 the table gives "LXI  B, " and length 3; the loop appends 12 and then 34,
// so the text is "LXI  B, 1234" and next is address + 3.
Disassembly disassemble(const EmulatedMemory& m, uint16_t address) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const InstructionInfo& e = instruction_info(read_byte(m, address));
    Disassembly d{};
    size_t n = std::strlen(e.text);
    // Copied without its NUL, because the digits continue at n; the terminator is written after
    // the loop, which does not run for one-byte instructions.
    std::memcpy(d.text, e.text, n);
    // Word operands are stored low byte first and written high byte first.
    for (int i = e.length - 1; i >= 1; --i) {
        // The cast lets an operand cross the top of memory: for an instruction at FFFFh, the first
        // operand byte is read from 0000h.
        const uint8_t v = read_byte(m, static_cast<uint16_t>(address + i));
        d.text[n++] = hex[v >> 4];
        d.text[n++] = hex[v & 0x0F];
    }
    d.text[n] = '\0';
    d.next = static_cast<uint16_t>(address + e.length);
    return d;
}

// Counts the instructions from one address forward to another, so equal addresses give 0, and a
// NOP followed by an LXI puts an address 4 bytes on at distance 2. A target inside an operand is
// stepped over and is met only if the walk wraps round and arrives there in a different alignment.
int32_t instruction_distance(const EmulatedMemory& m, uint16_t from, uint16_t to, int32_t max_steps) {
    // There are 65536 addresses, so a longer walk could only revisit ones already tested.
    if (max_steps > 65536) max_steps = 65536;
    // A negative limit acts as 0, which still lets equal addresses match; otherwise the loop would
    // end before its first test.
    if (max_steps < 0) max_steps = 0;
    uint16_t at = from;
    // The bound is inclusive because the start is tested too: a limit of 3 tests four addresses.
    // The counter is wider than 16 bits so that it can reach 65536.
    for (int32_t count = 0; count <= max_steps; ++count) {
        if (at == to) return count;
        // Leaves before decoding a step whose result would not be tested.
        if (count == max_steps) break;
        at = next_instruction(m, at);
    }
    return kDistanceUnreached;
}
