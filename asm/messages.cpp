#include "asm/messages.h"

#include <cstdarg>
#include <string>

#include "tui/cp866.h"

void say(FILE* out, const char* fmt, ...) {
    std::string text = cp866::from_utf8(fmt);
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, text.c_str(), args);
    va_end(args);
    std::string formatted;
    if (n >= 0 && size_t(n) < sizeof small) {
        formatted.assign(small, size_t(n));
    } else if (n >= 0) {
        formatted.resize(size_t(n) + 1);
        std::vsnprintf(formatted.data(), formatted.size(), text.c_str(), again);
        formatted.resize(size_t(n));
    }
    va_end(again);
    say_raw(out, cp866::to_utf8(formatted));
}

void say_raw(FILE* out, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}
