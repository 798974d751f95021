// The yardstick of the browser benchmark: an 8080 interpreter written the way
// a fast one is written, for the instructions of the benchmark loop only (MVI
// B/C, LXI D, DCX D, MOV A,D, ORA E, JNZ, DCR B/C, HLT). Dispatch by computed
// goto with the fetch copied into every handler, the registers in local
// variables, S, Z and P derived from the last result only when a jump asks.
// Any other opcode ends the run as an error. Built by the same compiler as
// the kit's run core, natively and by emcc, and run beside it.
//
//   yardstick OUTER MIDDLE   runs the loop, prints "instructions cycles seconds"
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

uint8_t memory[65536];

struct Outcome {
    uint64_t instructions, cycles;
    bool halted;
};

Outcome interpret() {
    static void* handlers[256];
    if (!handlers[0]) {
        for (void*& h : handlers) h = &&bad;
        handlers[0x05] = &&dcr_b, handlers[0x06] = &&mvi_b, handlers[0x0D] = &&dcr_c, handlers[0x0E] = &&mvi_c;
        handlers[0x11] = &&lxi_d, handlers[0x1B] = &&dcx_d, handlers[0x76] = &&hlt, handlers[0x7A] = &&mov_a_d;
        handlers[0xB3] = &&ora_e, handlers[0xC2] = &&jnz;
    }
    uint16_t pc = 0;
    uint8_t a = 0, b = 0, c = 0, d = 0, e = 0;
    uint8_t result = 0;  // the last result that set S, Z and P
    bool ac = false;
    uint64_t instructions = 0, cycles = 0;
#define NEXT goto* handlers[memory[pc]]
#define DONE(n)     \
    ++instructions; \
    cycles += (n);  \
    NEXT
    NEXT;
mvi_b:
    b = memory[uint16_t(pc + 1)];
    pc += 2;
    DONE(7);
mvi_c:
    c = memory[uint16_t(pc + 1)];
    pc += 2;
    DONE(7);
lxi_d:
    e = memory[uint16_t(pc + 1)];
    d = memory[uint16_t(pc + 2)];
    pc += 3;
    DONE(10);
dcx_d : {
    const uint16_t de = uint16_t((d << 8 | e) - 1);
    d = uint8_t(de >> 8);
    e = uint8_t(de);
    pc += 1;
    DONE(5);
}
mov_a_d:
    a = d;
    pc += 1;
    DONE(5);
ora_e:
    a |= e;
    result = a;
    ac = false;
    pc += 1;
    DONE(4);
dcr_b:
    ac = (b & 0x0F) != 0;
    result = --b;
    pc += 1;
    DONE(5);
dcr_c:
    ac = (c & 0x0F) != 0;
    result = --c;
    pc += 1;
    DONE(5);
jnz:
    pc = result != 0 ? uint16_t(memory[uint16_t(pc + 1)] | memory[uint16_t(pc + 2)] << 8) : uint16_t(pc + 3);
    DONE(10);
hlt:
    ++instructions;
    cycles += 7;
    (void)ac;
    return {instructions, cycles, true};
bad:
    return {instructions, cycles, false};
#undef DONE
#undef NEXT
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: yardstick OUTER MIDDLE\n");
        return 2;
    }
    const uint8_t outer = uint8_t(std::atoi(argv[1])), middle = uint8_t(std::atoi(argv[2]));
    const uint8_t loop[] = {0x0E, outer, 0x06, middle, 0x11, 0x00, 0x00, 0x1B, 0x7A, 0xB3, 0xC2,
                            0x07, 0x00,  0x05, 0xC2,   0x04, 0x00, 0x0D, 0xC2, 0x02, 0x00, 0x76};
    for (size_t i = 0; i < sizeof loop; ++i) memory[i] = loop[i];
    const auto start = std::chrono::steady_clock::now();
    const Outcome o = interpret();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!o.halted) {
        std::fprintf(stderr, "yardstick: an opcode outside its set\n");
        return 1;
    }
    std::printf("%llu %llu %.6f\n", (unsigned long long)o.instructions, (unsigned long long)o.cycles, seconds);
    return 0;
}
