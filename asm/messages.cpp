#include "asm/messages.h"

#include <string>

#include "tui/cp866.h"
#include "tui/printable_name.h"

void print_message(FILE* out, msg id, const message_arg* args, size_t count) {
    std::string_view text = message_texts[size_t(id)];
    std::string shown;    // UTF-8, as it goes out
    std::string pending;  // CP866 since the last file name
    auto flush = [&] {
        shown += cp866::to_utf8(pending);
        pending.clear();
    };
    size_t next = 0;
    size_t run = 0;  // start of the literal run being read
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) continue;
        pending += cp866::from_utf8(text.substr(run, i - run));
        char directive = text[++i];
        run = i + 1;
        if (directive == '%') {
            pending += '%';
            continue;
        }
        if (next == count) continue;
        const message_arg& a = args[next++];
        if (a.kind == message_arg::number) {
            pending += std::to_string(a.value);
        } else if (a.kind == message_arg::word) {
            pending += a.text;
        } else {
            flush();
            shown += printable_name(a.text);
        }
    }
    pending += cp866::from_utf8(text.substr(run));
    flush();
    std::fwrite(shown.data(), 1, shown.size(), out);
}
