// Runs the run fuzzer's comparison (LLVMFuzzerTestOneInput, linked in from
// run_fuzz.cpp) without libFuzzer: over the files given and those in the
// folders given, then over generated inputs, the same ones every time (a
// fixed seed). The generated inputs go through every run shape in both
// models, half of them a loop, so that long slices also run long, marked or
// not. The files of long_runs/ are inputs that run 120 Ki instructions
// before a mark or HLT, in each model: kept out of the fuzzer's corpus, as
// every mutation of them would run that long. A failed check aborts; in
// the browser build web/tests/on_abort.js then names the input it was on.
//
//   run_fuzz_replay [--generate N] PATH...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "emu/fuzz/run_fuzz_input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

using namespace run_fuzz_input;

namespace {

// Said before each input, so that a failed check can name it.
void name_input(const std::string& name) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ Module.kitInput = UTF8ToString($0); }, name.c_str());
#else
    (void)name;
#endif
}

bool run_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    name_input(path.string());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

// Input i: the model and the shape go round with i, the registers are
// random. Every other round of the shapes gives a random program; the
// others a random body and a JMP back to PC, its marks past the JMP, where
// only a jump out of the body (or the slide through the zeroed memory
// around) can reach them.
std::vector<uint8_t> generated_input(std::mt19937& rng, unsigned i) {
    constexpr unsigned kShapes = std::size(kShapeCodes) + 1;  // and the usual one
    const bool exact = i % 2;
    const unsigned shape = i / 2 % kShapes;
    const bool loop = i / (2 * kShapes) % 2 == 0;
    std::vector<uint8_t> in(kHeader);
    for (uint8_t& b : in) b = static_cast<uint8_t>(rng());
    in[kFlagsByte] = static_cast<uint8_t>((in[kFlagsByte] & ~kExactModelBit) | (exact ? kExactModelBit : 0));
    if (shape < std::size(kShapeCodes)) {
        const ShapeCode& c = kShapeCodes[shape];
        in[kShapeByte] = static_cast<uint8_t>((in[kShapeByte] & ~c.mask) | c.code);
    } else {
        while (shape_code(in[kShapeByte])) in[kShapeByte] = static_cast<uint8_t>(rng());
    }
    const uint16_t pc = static_cast<uint16_t>(in[8] << 8 | in[9]);
    const unsigned body = 1 + rng() % (loop ? 40 : 200);
    for (unsigned k = 0; k < body; ++k) in.push_back(static_cast<uint8_t>(rng()));
    if (loop) {
        in.insert(in.end(), {0xC3, static_cast<uint8_t>(pc), static_cast<uint8_t>(pc >> 8)});
        const unsigned past = body + 3;
        for (unsigned k = 0; k < 4; ++k) {
            in.push_back(static_cast<uint8_t>(rng()));
            in.push_back(static_cast<uint8_t>((rng() & 0xC0) | (past + rng() % (64 - past))));
        }
    }
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned generate = 0;
    unsigned files = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--generate") == 0 && i + 1 < argc) {
            generate = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        std::error_code ec;
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> inside;
            for (const auto& e : std::filesystem::directory_iterator(path, ec))
                if (e.is_regular_file()) inside.push_back(e.path());
            std::sort(inside.begin(), inside.end());
            for (const auto& p : inside) files += run_file(p);
        } else if (run_file(path)) {
            ++files;
        } else {
            std::fprintf(stderr, "run_fuzz_replay: cannot read %s\n", argv[i]);
            return 2;
        }
    }
    std::mt19937 rng(8080);
    for (unsigned i = 0; i < generate; ++i) {
        const std::vector<uint8_t> in = generated_input(rng, i);
        name_input("generated input " + std::to_string(i));
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    std::printf("run_fuzz_replay: %u files and %u generated inputs, the engine and the executor agree\n", files,
                generate);
    return 0;
}
