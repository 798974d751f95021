// What the assembler benchmarks share: a fresh folder holding the generated
// source (the current folder while it lives, removed with it), and the timed
// pass over it, checked against the code image it must give.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "asm/asm_context.h"
#include "asm/assembler.h"

class source_folder {
public:
    source_folder(const char* file, const std::string& text) {
        char tmpl[] = "/tmp/assemble_bench.XXXXXX";
        if (!mkdtemp(tmpl)) return;
        const std::string dir = tmpl;
        std::ofstream(dir + "/" + file, std::ios::binary) << text;
        dir_ = dir;
    }
    ~source_folder() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    source_folder(const source_folder&) = delete;
    source_folder& operator=(const source_folder&) = delete;

    // Makes the folder current; false, with the benchmark skipped, when it cannot.
    bool enter(benchmark::State& state) const {
        if (dir_.empty() || chdir(dir_.c_str()) != 0) {
            state.SkipWithError("cannot write the source in a temporary folder");
            return false;
        }
        return true;
    }

private:
    std::string dir_;
};

// Assembles file once per iteration; false, with the benchmark skipped, when
// the pass fails or its image or instruction count differs from what it must
// give. N and L as the last pass left them.
inline bool timed_assembly(benchmark::State& state, const char* file, const std::vector<uint8_t>& expected,
                           unsigned instructions, uint16_t& N, uint16_t& L) {
    FILE* sink = std::fopen("/dev/null", "w");
    std::vector<uint8_t> image(code_image_size);
    std::vector<line_entry> table(line_table_size);
    int ok = 0;
    for (auto _ : state) {
        asm_context ctx(file, 100, sink, encoding_choice::detect);
        ok = assemble(table.data(), image.data(), N, L, ctx);
        benchmark::DoNotOptimize(image.data());
    }
    if (sink) std::fclose(sink);
    if (!ok || N != instructions || std::vector<uint8_t>(image.begin(), image.begin() + L) != expected) {
        state.SkipWithError("the code image differs from the generated program's");
        return false;
    }
    return true;
}
