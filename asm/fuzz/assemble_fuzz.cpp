// Fuzzes the whole assembly pass on arbitrary source bytes: the reader, the
// label lists with their scratch file, operand parsing, expressions and
// resolution; then the outputs made from a successful pass.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/hex_file_writer.h"
#include "asm/listing_writer.h"
#include "asm/prn_file_writer.h"
#include "asm/symbol_file_writer.h"
#include "test_support/temp_dir.h"

namespace {
FILE* sink = nullptr;

// Runs in a private temporary directory: the scratch file goes there.
void enter_scratch_directory() {
    static TempDir dir("assemble_fuzz");
    if (dir.path().empty() || chdir(dir.path().c_str()) != 0) std::abort();
    sink = std::fopen("/dev/null", "w");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!sink) enter_scratch_directory();
    FILE* src = std::fopen("in.asm", "wb");
    if (!src) std::abort();
    std::fwrite(data, 1, size, src);
    std::fclose(src);

    static line_entry lines[line_table_size];
    static uint8_t code[code_image_size];
    uint16_t n = 0, l = 0;
    asm_context ctx("in.asm", 100, sink);
    if (assemble(lines, code, n, l, ctx) == 1) {
        if (n > line_table_size || l > code_image_size) std::abort();
        for (int i = 0; i < n; ++i)
            if (lines[i].offset >= l) std::abort();
        if (ctx.map.byte_line.size() < l) std::abort();
        listing_bytes(code, l);
        symbol_file_bytes(ctx.origin, ctx.map.start, ctx.symbols.all());
        intel_hex_bytes(code, l, ctx.origin, ctx.map.gaps);
        std::string_view source(reinterpret_cast<const char*>(data), size);
        prn_file_bytes(prn_input{source, code, l, ctx.origin, &ctx.map, &ctx.symbols.all(), ctx.encoding});
    }
    return 0;
}
