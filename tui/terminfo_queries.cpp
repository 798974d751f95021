/*
 * Looks up terminfo strings through a helper that turns both of tigetstr's failure results into
 * nullptr. Most queries need a terminal already set up; the cursor check sets one up itself and
 * deletes it again, so it can run before newterm.
 */
#include "tui/terminfo_queries.h"

#include <term.h>
#include "tui/curses_api.h"

namespace {

// A string capability of the current terminal, or nullptr when it has none.
const char* capability(const char* name) {
    const char* s = tigetstr(name);
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

}  // namespace

std::string terminfo_without_padding(std::string_view cap) {
    std::string out;
    for (size_t i = 0; i < cap.size(); ++i) {
        if (cap[i] == '$' && i + 1 < cap.size() && cap[i + 1] == '<') {
            size_t end = cap.find('>', i + 2);
            // With the loop's own ++i this resumes after '>': "a$<5>b" gives "ab". An unclosed
            // "$<" is kept as text.
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += cap[i];
    }
    return out;
}

std::string terminal_give_back_bytes() {
    std::string out;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        if (const char* s = capability(name)) out += terminfo_without_padding(s);
    return out;
}

bool terminal_has_alternate_screen() {
    const char* enter = capability("smcup");
    const char* leave = capability("rmcup");
    return enter && *enter && leave && *leave;
}

bool terminal_can_address_cursor(int fd) {
    int err = 0;
    if (setupterm(nullptr, fd, &err) != OK) return false;
    const char* cup = capability("cup");
    bool can = cup && *cup;
    // Frees what setupterm allocated; cup points into it, so the answer is taken first.
    del_curterm(cur_term);
    return can;
}
