/*
 * Checks the terminfo queries against fixed strings and against terminal entries installed on the
 * machine. A case that needs an entry infocmp cannot find is passed over, so a sparse terminfo
 * database does not fail the tests. Two tests work through process-wide state: one loads a
 * terminal with setupterm and frees it again, the other swaps TERM for each case.
 */
#include "tui/terminfo_queries.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include <term.h>
#include "tui/curses_api.h"

namespace {

bool known(const char* term) { return std::system((std::string("infocmp ") + term + " >/dev/null 2>&1").c_str()) == 0; }

// TERM set for the test's duration.
class TermVariable {
public:
    explicit TermVariable(const char* term) {
        // Copied before setenv, which may invalidate the pointer from getenv; had_ tells an unset
        // TERM from an empty one.
        if (const char* old = std::getenv("TERM")) old_ = old, had_ = true;
        setenv("TERM", term, 1);
    }
    ~TermVariable() {
        if (had_) setenv("TERM", old_.c_str(), 1);
        else unsetenv("TERM");
    }

private:
    std::string old_;
    bool had_ = false;
};

}  // namespace

// A delay needs both "$<" and a closing ">": a plain dollar and the unclosed "$<open" stay as
// text.
TEST(TerminfoQueries, PaddingIsLeftOut) {
    struct {
        const char* cap;
        const char* sent;
    } const cases[] = {
        {"\033[m\017$<2>", "\033[m\017"}, {"\033[H$<5*/>x", "\033[Hx"}, {"$<10>", ""},
        {"cost $5", "cost $5"},           {"$<open", "$<open"},         {"\033[?1049l", "\033[?1049l"},
    };
    for (const auto& c : cases) EXPECT_EQ(terminfo_without_padding(c.cap), c.sent) << c.cap;
}

TEST(TerminfoQueries, GiveBackBytesComeFromTheTerminalsEntry) {
    struct {
        const char* term;
        const char* bytes;  // sgr0, cnorm, rmkx, rmcup
    } const cases[] = {
        {"vt100", "\033[m\017\033[?1l\033>"},
        {"xterm-256color", "\033(B\033[m\033[?12l\033[?25h\033[?1l\033>\033[?1049l\033[23;0;0t"},
    };
    for (const auto& c : cases) {
        if (!known(c.term)) continue;
        int err = 0;
        // Given a place for the error, setupterm returns a failure instead of ending the process.
        ASSERT_EQ(setupterm(c.term, 1, &err), OK) << c.term;
        EXPECT_EQ(terminal_give_back_bytes(), c.bytes) << c.term;
        del_curterm(cur_term);
    }
}

TEST(TerminfoQueries, CursorAddressingTellsUsableTerminals) {
    struct {
        const char* term;
        bool usable;
    } const cases[] = {{"dumb", false}, {"no-such-terminal", false}, {"vt100", true}, {"xterm-256color", true}};
    for (const auto& c : cases) {
        // Only the usable cases depend on an installed entry; the refusals must hold without one.
        if (c.usable && !known(c.term)) continue;
        TermVariable t(c.term);
        EXPECT_EQ(terminal_can_address_cursor(1), c.usable) << c.term;
    }
}
