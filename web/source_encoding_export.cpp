// What the page asks of the kit's own rules: the code page of a source file,
// so that the editor shows a CP866 or CP1251 file as mras reads it.
#include <emscripten.h>

#include <cstddef>
#include <string_view>

#include "base/source_encoding.h"

// 0 UTF-8, 1 CP866, 2 CP1251.
extern "C" EMSCRIPTEN_KEEPALIVE int kit_source_encoding(const char* bytes, size_t size) {
    switch (detect_source_encoding(std::string_view(bytes, size))) {
    case SourceEncoding::utf8: return 0;
    case SourceEncoding::cp866: return 1;
    case SourceEncoding::cp1251: return 2;
    }
    return 0;
}
