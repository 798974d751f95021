// The whole assembly of a maximal program in the extended language: EQU
// constants, expressions with forward references in bytes and words, $,
// character constants, DW tables, DB strings and DS buffers; 16 000
// instructions and 38 000 bytes, with 1100 names and 1000 plain label uses.
// The program and the image it must give are made here.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "asm/bench/timed_assembly.h"

namespace {

constexpr int kBlocks = 500;
constexpr int kGroups = 2;  // of 16 instructions, 32 bytes, in every block
constexpr int kConstants = 100;
constexpr unsigned kOrigin = 0x100;
constexpr unsigned kDataOffset = 32 * kGroups;  // then the data at T
// 64 bytes of instructions and 12 of data make 76, so 500 blocks give 38000 bytes. A statement
// added or resized below must change these sizes too, as the expected addresses come from them.
constexpr unsigned kBlockBytes = kDataOffset + 12;

unsigned block_at(int i) { return kOrigin + unsigned(i) * kBlockBytes; }
unsigned data_at(int i) { return block_at(i) + kDataOffset; }

struct program {
    std::string source;
    std::vector<uint8_t> image;
};

void put16(std::vector<uint8_t>& v, unsigned x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// Grows the source text and the expected image side by side, so the bytes must be pushed in the
// order of the statements printed.
program make_program() {
    program p;
    std::string& s = p.source;
    std::vector<uint8_t>& b = p.image;
    char line[160];
    s += "; наибольшая программа на расширенном языке\r\n\tORG 100h\r\n";
    std::vector<uint16_t> k(kConstants);
    k[0] = 17;
    s += "K0 equ 17\r\n";
    for (int i = 1; i < kConstants; ++i) {
        // Each constant builds on the one before: K1 = 17*5+1 = 86, K2 = (86*5+2) AND 0FFh = 432 -
        // 256 = 176.
        k[i] = uint16_t((k[i - 1] * 5 + i) & 0xFF);
        std::snprintf(line, sizeof line, "K%d: EQU (K%d*5+%d) AND 0FFH\r\n", i, i - 1, i);
        s += line;
    }
    for (int i = 0; i < kBlocks; ++i) {
        std::snprintf(line, sizeof line, "L%d:", i);
        s += line;
        for (int g = 0; g < kGroups; ++g) {
            int j = (i * 7 + 3 + g) % kBlocks, c = (i + 37 * g) % kConstants;
            // The first group jumps to the next block, and from the last block back to L0; the
            // second group jumps to block j.
            int target = g == 0 ? (i + 1) % kBlocks : j;
            unsigned at = block_at(i) + 32 * unsigned(g);
            std::snprintf(line, sizeof line,
                          "\tmvi a, LOW(L%d) xor K%d\r\n\tlxi h, T%d + %d\r\n\tmvi b, HIGH(T%d) - %d\r\n"
                          "\tcpi 'A' + %d\r\n\tjnz L%d\r\n",
                          j, c, j, i % 7, j, i % 3, (i + g) % 26, target);
            s += line;
            std::snprintf(line, sizeof line,
                          "\tani not K%d and 0ffh\r\n\tori (K%d shl 2) mod 256\r\n\tadi %d*5/3\r\n"
                          "\tmov m,a\r\n\tinx h\r\n\tdcr b\r\n",
                          c, c, (i + g) % 50);
            s += line;
            std::snprintf(line, sizeof line, "\tlda T%d+1\r\n\tsta $+3\r\n\tcall L%d+0\r\n\trst %d\r\n\txra a\r\n", i,
                          j, (i + g) % 8);
            s += line;

            // In block 0, group 0, j is 3 and L3 = 100h + 3 * 76 = 1E4h; E4h xor K0 (11h) gives
            // F5h.
            b.push_back(0x3E), b.push_back(uint8_t((block_at(j) & 0xFF) ^ k[c]));
            b.push_back(0x21), put16(b, data_at(j) + unsigned(i % 7));
            // The difference may fall below zero and keeps its low byte: block 71 has j = 0 and i
            // % 3 = 2, HIGH(T0) is 1, and 1 - 2 gives FFh.
            b.push_back(0x06), b.push_back(uint8_t((data_at(j) >> 8) - unsigned(i % 3)));
            b.push_back(0xFE), b.push_back(uint8_t('A' + (i + g) % 26));
            b.push_back(0xC2), put16(b, block_at(target));
            b.push_back(0xE6), b.push_back(uint8_t(~k[c]));
            b.push_back(0xF6), b.push_back(uint8_t((k[c] << 2) % 256));
            // Multiplied before it is divided: 2*5/3 is 3, where 2*(5/3) would be 2.
            b.push_back(0xC6), b.push_back(uint8_t((i + g) % 50 * 5 / 3));
            b.push_back(0x77), b.push_back(0x23), b.push_back(0x05);
            b.push_back(0x3A), put16(b, data_at(i) + 1);
            // $ is the address of the STA itself, 24 bytes into the group, so $+3 is the CALL
            // after it.
            b.push_back(0x32), put16(b, at + 24 + 3);
            b.push_back(0xCD), put16(b, block_at(j));
            b.push_back(uint8_t(0xC7 + 8 * ((i + g) % 8))), b.push_back(0xAF);
        }
        int j = (i * 7 + 3) % kBlocks;
        std::snprintf(line, sizeof line, "T%d:\tdw L%d, T%d-L%d, %d*3\r\n\tdb 'Т%d', %d, -1\r\n\tds 2\r\n", i, i, j, j,
                      i, i % 10, i % 256);
        s += line;
        put16(b, block_at(i)), put16(b, kDataOffset), put16(b, unsigned(i) * 3);
        // The Cyrillic letter takes two bytes in the UTF-8 source but one in the image, its CP866
        // code 92h. The % 10 holds the string to two characters and so the block to its 76 bytes.
        b.push_back(0x92), b.push_back(uint8_t('0' + i % 10)), b.push_back(uint8_t(i % 256)), b.push_back(0xFF);
        b.push_back(0), b.push_back(0);
    }
    s += "\tEND L0\r\n";
    return p;
}

void BM_AssembleLanguageMax(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count: the program is made once, and the folder stays until the process exits.
    static const program p = make_program();
    static const source_folder folder("lang.asm", p.source);
    uint16_t N = 0, L = 0;
    // The folder must be entered first, since the source is opened by its bare name.
    if (!folder.enter(state) || !timed_assembly(state, "lang.asm", p.image, kBlocks * kGroups * 16, N, L)) return;
    state.counters["code_bytes"] = L;
    state.counters["instructions"] = N;
}

}  // namespace

BENCHMARK(BM_AssembleLanguageMax)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
