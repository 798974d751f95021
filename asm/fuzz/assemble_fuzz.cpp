// Fuzzes the whole assembly pass on arbitrary source bytes: the reader and
// its encodings, the label table, operand parsing, expressions, ORG
// placement and resolution; then the outputs made from a successful pass and
// the editors' lines of every message. The source is a file in memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/hex_file_writer.h"
#include "asm/listing_writer.h"
#include "asm/prn_file_writer.h"
#include "asm/symbol_file_writer.h"
#include "base/memory_file.h"

namespace {

FILE* sink = nullptr;
MemoryFile* source = nullptr;

void set_up() {
    sink = std::fopen("/dev/null", "w");
    source = new MemoryFile;
    if (!sink || source->path().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!sink) set_up();
    if (!source->assign(data, size)) std::abort();

    static line_entry lines[line_table_size];
    static uint8_t code[code_image_size];
    uint16_t n = 0, l = 0;
    asm_context ctx(source->path().c_str(), 100, message_sink{sink, sink, "fuzz.asm"}, encoding_choice::detect);
    if (assemble(lines, code, n, l, ctx) == 1) {
        if (n > line_table_size || l > code_image_size) std::abort();
        for (int i = 0; i < n; ++i)
            if (lines[i].offset >= l) std::abort();
        if (ctx.program.length() != l) std::abort();
        listing_bytes(code, l);
        symbol_file_bytes({ctx.program.start(), ctx.start, "fuzz.asm", &ctx.labels.symbols.all(), &ctx.program.runs()});
        intel_hex_bytes(code, l, ctx.program.start(), ctx.program.gaps(), ctx.start);
        prn_file_bytes(prn_input{ctx.bytes(), ctx.encoding(), &ctx.program, &ctx.labels.symbols.all()});
    }
    return 0;
}
