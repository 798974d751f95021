#include "asm/messages.h"

#include <string>

#include "base/cp866.h"
#include "base/printable_name.h"

// The texts are UTF-8 that code page 866 holds (the catalogue's test checks
// it), so they go out as they are; only the CP866 words are converted.
void print_message(FILE* out, msg id, const message_arg* args, size_t count) {
    std::string_view text = message_texts[size_t(id)];
    std::string shown;  // UTF-8, as it goes out
    size_t next = 0;
    size_t run = 0;  // start of the literal run being read
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) continue;
        shown.append(text.substr(run, i - run));
        char directive = text[++i];
        run = i + 1;
        if (directive == '%') {
            shown += '%';
            continue;
        }
        if (next == count) continue;
        const message_arg& a = args[next++];
        if (a.kind == message_arg::number) {
            shown += std::to_string(a.value);
        } else if (a.kind == message_arg::word) {
            shown += cp866::to_utf8(a.text);
        } else {
            shown += printable_name(a.text);
        }
    }
    shown.append(text.substr(run));
    std::fwrite(shown.data(), 1, shown.size(), out);
}
