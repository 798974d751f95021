// The whole assembly (pass and label resolution) of the largest program the
// design holds: max.asm from the shared generator, checked against max.bin.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "asm/asm_context.h"
#include "asm/assembler.h"

namespace {

// The generator of the largest program lives in the bench folder shared
// beside the checkout.
const std::string generator = std::string(KIT_SOURCE_DIR) + "/../shared/bench/gen_asm.py";

std::string read_all(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Makes a folder with max.asm and max.bin and changes into it; "" when the
// generator is missing or fails.
std::string prepare() {
    if (access(generator.c_str(), R_OK) != 0) return "";
    char tmpl[] = "/tmp/assemble_bench.XXXXXX";
    if (!mkdtemp(tmpl)) return "";
    std::string dir = tmpl;
    std::string cmd = "python3 '" + generator + "' " + dir + " >/dev/null";
    if (std::system(cmd.c_str()) != 0 || chdir(dir.c_str()) != 0) return "";
    return dir;
}

void BM_AssembleMax(benchmark::State& state) {
    static const std::string dir = prepare();
    if (dir.empty()) {
        state.SkipWithError(("no generator at " + generator + ": skipped").c_str());
        return;
    }
    const std::string expected = read_all("max.bin");
    FILE* sink = std::fopen("/dev/null", "w");
    std::vector<uint8_t> image(code_image_size);
    std::vector<line_entry> table(line_table_size);
    uint16_t N = 0, L = 0;
    int ok = 0;
    for (auto _ : state) {
        asm_context ctx("max.asm", 100, sink);
        ok = assemble(table.data(), image.data(), N, L, ctx);
        benchmark::DoNotOptimize(image.data());
    }
    std::fclose(sink);
    if (!ok || N != 4990 || std::string(image.begin(), image.begin() + L) != expected) {
        state.SkipWithError("code image differs from max.bin");
        return;
    }
    state.counters["code_bytes"] = L;
    state.counters["instructions"] = N;
}

}  // namespace

BENCHMARK(BM_AssembleMax)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
