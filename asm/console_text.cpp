/*
 * Prints messages in parts: fixed texts pass through CP866 and back, names go straight out.
 */
#include "asm/console_text.h"

#include <cstring>

#include "asm/messages.h"
#include "tui/cp866.h"

void say_text(FILE* out, const char* text) {
    say_raw(out, cp866::to_utf8(cp866::from_utf8(text)));
}

void say_with_name(FILE* out, const char* before, std::string_view name, const char* after) {
    say_text(out, before);
    say_raw(out, name);
    say_text(out, after);
}

// The error number comes in as an argument because the prints before strerror may change errno.
void say_write_failed(FILE* out, std::string_view name, int error) {
    say_with_name(out, "\n\ncan't write file '", name, "'");
    say(out, " : %s, file removed\n\n", std::strerror(error));
}
