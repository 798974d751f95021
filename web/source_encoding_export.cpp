// What the page asks of mras's own rules: the code page of a source file,
// so that the editor shows a CP866 or CP1251 file as mras reads it.
#include <emscripten.h>

#include <cstddef>
#include <string_view>

#include "asm/source_text.h"

// 0 UTF-8, 1 CP866, 2 CP1251.
extern "C" EMSCRIPTEN_KEEPALIVE int kit_source_encoding(const char* bytes, size_t size) {
    switch (detect_encoding(std::string_view(bytes, size))) {
    case source_encoding::utf8: return 0;
    case source_encoding::cp866: return 1;
    case source_encoding::cp1251: return 2;
    }
    return 0;
}
