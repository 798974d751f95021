// The terminal backend in a real terminal: the probe program in an 80 x 25
// tmux pane on a private server, driven with send-keys and read back with
// capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/tmux_session.h"

namespace {

std::string shell(const std::string& cmd) { return TmuxSession::shell(cmd); }

bool have(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// Each pane gets a file of its own for the probe's process id.
int g_panes = 0;

// The probe in a pane of its own tmux server; the server goes with the object.
class ProbePane {
public:
    // With job_control the probe is started from an interactive shell, as a
    // user would: only then does a stop signal really stop it (a process
    // group without a job-control parent ignores SIGTSTP).
    explicit ProbePane(const std::string& term, bool job_control = false, int width = 80, int height = 25)
        : pidfile_("/tmp/tui-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++g_panes) + ".pid"),
          session_(start(term, pidfile_, job_control, width, height)) {
        if (job_control) {
            session_.type(probe_command(pidfile_));
            session_.keys("Enter");
        }
    }
    ~ProbePane() { std::remove(pidfile_.c_str()); }
    ProbePane(const ProbePane&) = delete;
    ProbePane& operator=(const ProbePane&) = delete;

    std::string tmux(const std::string& args) const { return session_.tmux(args); }
    std::string screen() const { return session_.capture(); }
    // One row with its colours as escape sequences.
    std::string coloured_row(int r) const {
        return tmux("capture-pane -e -p -t s -S " + std::to_string(r) + " -E " + std::to_string(r));
    }
    std::string row(int r) const { return session_.row(r); }
    void keys(const std::string& k) const { session_.keys(k); }
    // alternate screen, cursor shown, keypad mode: "1 0 1" while the probe runs.
    std::string modes() const { return session_.format("#{alternate_on} #{cursor_flag} #{keypad_flag}"); }
    std::string line_modes() const { return session_.line_modes(); }
    std::vector<std::vector<TmuxSession::Style>> styles() const { return session_.styles(); }
    bool shows(const std::string& text) const { return session_.wait_for(text); }
    int exit_status() const { return session_.exit_status(); }
    int pid() const {
        for (int i = 0; i < 100; ++i) {
            std::ifstream f(pidfile_);
            int p = 0;
            if (f >> p && p > 0) return p;
            usleep(50 * 1000);
        }
        return 0;
    }

private:
    static std::string probe_command(const std::string& pidfile) {
        return TmuxSession::quote(KIT_TUI_PROBE) + " " + pidfile;
    }
    static TmuxSession::Options start(const std::string& term, const std::string& pidfile, bool job_control, int width,
                                      int height) {
        std::remove(pidfile.c_str());
        if (job_control)
            return {
                .command = "PS1='$ ' exec bash --norc --noprofile -i", .term = term, .width = width, .height = height};
        return {.command = probe_command(pidfile), .term = term, .width = width, .height = height};
    }
    std::string pidfile_;
    TmuxSession session_;
};

const char* const kProbeTitle = "Проба экрана";

void expect_window(const ProbePane& pane) {
    std::string s = pane.screen();
    EXPECT_NE(s.find("░░░░░░░░░░┌─ Проба экрана ──────"), std::string::npos) << s;
    EXPECT_NE(s.find("│ Съешь же ещё этих мягких французских булок      ║░"), std::string::npos) << s;
    EXPECT_NE(s.find("│ Глифы: ►◄↓░█■√№"), std::string::npos) << s;
    EXPECT_NE(s.find("░░░░░░░░░░╘═════════════════════════════════════════════════╝░░░"), std::string::npos) << s;
}

}  // namespace

class TerminalTmux : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!have("command -v tmux")) GTEST_SKIP() << "tmux is not installed";
        if (!have(std::string("infocmp ") + GetParam())) GTEST_SKIP() << "no terminfo entry " << GetParam();
    }
};

TEST_P(TerminalTmux, ShowsTheWindowAndEchoesKeyCodes) {
    ProbePane pane(GetParam());
    ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    expect_window(pane);
    EXPECT_EQ(pane.modes(), "1 0 1");
    struct {
        const char* key;
        const char* code;
    } const cases[] = {
        {"F7", "4100"},    {"C-F9", "6600"},   {"M-x", "2D00"}, {"BTab", "0F00"},  {"KP+", "4E2B"},
        {"KP-", "4A2D"},   {"C-F8", "6500"},   {"F1", "3B00"},  {"F10", "4400"},   {"Escape", "011B"},
        {"M-c", "2E00"},   {"Home", "4700"},   {"End", "4F00"}, {"PPage", "4900"}, {"Up", "4800"},
        {"Enter", "1C0D"}, {"BSpace", "0E08"}, {"Tab", "0F09"}, {"-l я", "00EF"},  {"+", "0D2B"},
    };
    int n = 0;
    for (const auto& c : cases) {
        pane.keys(c.key);
        std::string want = "Клавиша " + std::to_string(++n) + ": " + c.code;
        EXPECT_TRUE(pane.shows(want)) << c.key << "\n" << pane.row(24);
    }
    pane.keys("q");
    ASSERT_EQ(pane.exit_status(), 0) << pane.screen();
    EXPECT_NE(pane.screen().find("проба: готово"), std::string::npos);
    EXPECT_EQ(pane.modes(), "0 1 0");
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTmux, ::testing::Values("tmux-256color", "screen-256color", "xterm-256color"),
                         [](const auto& info) {
                             std::string s = info.param;
                             for (char& c : s)
                                 if (c == '-') c = '_';
                             return s;
                         });

class TerminalTmuxSignals : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("command -v tmux")) GTEST_SKIP() << "tmux is not installed";
    }
};

// Every signal whose default action ends the process: the probe gives the
// terminal back (normal screen, cursor, keypad mode, line modes) and still
// dies of that signal.
class TerminalTmuxEndingSignal : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!have("command -v tmux")) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_P(TerminalTmuxEndingSignal, GivesTheTerminalBackAndDiesOfTheSignal) {
    const int sig = GetParam();
    ProbePane pane("tmux-256color");
    ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    int pid = pane.pid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    EXPECT_EQ(pane.exit_status(), 128 + sig) << pane.screen();
    EXPECT_EQ(pane.modes(), "0 1 0");
    EXPECT_EQ(pane.line_modes(), "icrnl ixon opost onlcr isig icanon iexten echo ");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalTmuxEndingSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ, SIGALRM,
                                           SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2, SIGSYS, SIGTRAP, SIGPOLL, SIGSTKFLT,
                                           SIGPWR, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGRTMIN, SIGRTMAX),
                         [](const auto& info) {
                             const char* name = sigabbrev_np(info.param);
                             return name ? std::string(name) : "RT" + std::to_string(info.param - SIGRTMIN);
                         });

TEST_F(TerminalTmuxSignals, ExitWithoutClosingTheScreenGivesTheTerminalBack) {
    ProbePane pane("tmux-256color");
    ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    pane.keys("x");
    EXPECT_EQ(pane.exit_status(), 3) << pane.screen();
    EXPECT_EQ(pane.modes(), "0 1 0");
}

// Stopped from outside, the probe gives the terminal back to the shell, which
// reports the stopped job; "fg" continues it, and it takes the terminal again.
TEST_F(TerminalTmuxSignals, StopGivesTheTerminalBackAndContinueTakesItAgain) {
    if (!have("command -v bash")) GTEST_SKIP() << "bash is not installed";
    ProbePane pane("tmux-256color", true);
    ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    int pid = pane.pid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGTSTP);
    ASSERT_TRUE(pane.shows("Stopped")) << pane.screen();
    EXPECT_EQ(pane.modes(), "0 1 0");
    pane.keys("f g Enter");
    EXPECT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    for (int i = 0; i < 100 && pane.modes() != "1 0 1"; ++i) usleep(50 * 1000);
    EXPECT_EQ(pane.modes(), "1 0 1");
    expect_window(pane);
    pane.keys("F9");
    EXPECT_TRUE(pane.shows("Клавиша 1: 4300")) << pane.row(24);
    pane.keys("q");
    EXPECT_TRUE(pane.shows("проба: готово")) << pane.screen();
    EXPECT_EQ(pane.modes(), "0 1 0");
}

TEST_F(TerminalTmuxSignals, TooSmallShowsANoticeAndGrowingRedraws) {
    ProbePane pane("tmux-256color");
    ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    pane.tmux("resize-window -t s -x 70 -y 20");
    EXPECT_TRUE(pane.shows("Окно терминала меньше 80 × 24.")) << pane.screen();
    EXPECT_EQ(pane.screen().find(kProbeTitle), std::string::npos);
    // Under the notice only the keys that leave count: Alt+X, Alt+Q and Esc.
    pane.keys("F7 F7 Down Enter q");
    pane.keys("M-x");
    pane.keys("M-q");
    pane.keys("Escape");
    usleep(200 * 1000);
    pane.tmux("resize-window -t s -x 80 -y 25");
    EXPECT_TRUE(pane.shows("Клавиша 3: 011B")) << pane.screen();
    expect_window(pane);
    pane.keys("F7");
    EXPECT_TRUE(pane.shows("Клавиша 4: 4100")) << pane.screen();
    pane.keys("q");
    EXPECT_EQ(pane.exit_status(), 0);
}

// Keys pressed while the terminal starts too small are not acted on either.
TEST_F(TerminalTmuxSignals, KeysAreSwallowedWhenTheTerminalStartsTooSmall) {
    ProbePane pane("tmux-256color", false, 70, 20);
    ASSERT_TRUE(pane.shows("Окно терминала меньше 80 × 24.")) << pane.screen();
    pane.keys("F9 q");
    usleep(200 * 1000);
    pane.tmux("resize-window -t s -x 80 -y 25");
    ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    EXPECT_TRUE(pane.shows("Клавиша 0: ----")) << pane.screen();
    pane.keys("q");
    EXPECT_EQ(pane.exit_status(), 0);
}

// Row 8 holds "Ярко" in 3Fh (bright white on cyan) after the frame in 30h.
TEST_F(TerminalTmuxSignals, BrightForegroundIsAColourOrBoldOnEightColours) {
    struct {
        const char* term;
        const char* bright;
    } const cases[] = {{"xterm-256color", "\033[97m"}, {"xterm", "\033[1m"}};
    for (const auto& c : cases) {
        ProbePane pane(c.term);
        ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
        std::string row = pane.coloured_row(8);
        size_t text = row.find("Ярко");
        ASSERT_NE(text, std::string::npos) << row;
        std::string before = row.substr(0, text);
        EXPECT_NE(before.rfind(c.bright), std::string::npos) << c.term << ": " << row;
        EXPECT_NE(before.find("\033[44m"), std::string::npos) << c.term;  // PC blue background
        EXPECT_NE(before.find("\033[46m"), std::string::npos) << c.term;  // PC cyan background
        pane.keys("q");
        EXPECT_EQ(pane.exit_status(), 0);
    }
}

// A terminal that terminfo does not know, or one that cannot address the
// cursor, is refused before the screen is touched.
TEST_F(TerminalTmuxSignals, RefusesUnknownAndDumbTerminals) {
    for (const char* term : {"dumb", "no-such-terminal"}) {
        ProbePane pane(term);
        EXPECT_EQ(pane.exit_status(), 2) << term << "\n" << pane.screen();
        std::string want = std::string("Экран недоступен: неизвестный тип терминала \"") + term + "\".";
        EXPECT_NE(pane.screen().find(want), std::string::npos) << pane.screen();
        EXPECT_EQ(pane.line_modes(), "icrnl ixon opost onlcr isig icanon iexten echo ") << term;
    }
}

// Without colours the probe's looks become reverse video and bold: the
// blue-backed desktop and the grey key line reversed, the cyan window plain,
// its bright text bold.
TEST_F(TerminalTmuxSignals, WithoutColoursTheLooksStayApart) {
    if (!have("infocmp vt100")) GTEST_SKIP() << "no terminfo entry vt100";
    ProbePane pane("vt100");
    ASSERT_TRUE(pane.shows(kProbeTitle)) << pane.screen();
    auto styles = pane.styles();
    ASSERT_GE(styles.size(), 25u);
    struct {
        int row, col;
        bool reverse, bold;
    } const cells[] = {{0, 0, true, false}, {5, 12, false, false}, {8, 12, false, true}, {24, 0, true, false}};
    for (const auto& c : cells) {
        ASSERT_GT(styles[c.row].size(), static_cast<size_t>(c.col));
        const TmuxSession::Style& st = styles[c.row][c.col];
        EXPECT_EQ(st.reverse, c.reverse) << c.row << "," << c.col;
        EXPECT_EQ(st.bold, c.bold) << c.row << "," << c.col;
        EXPECT_EQ(st.fg, -1);
        EXPECT_EQ(st.bg, -1);
    }
    pane.keys("q");
    EXPECT_EQ(pane.exit_status(), 0);
}

TEST(TerminalProbe, RefusesALocaleThatIsNotUtf8) {
    std::string out = shell("LC_ALL=C LANG=C '" + std::string(KIT_TUI_PROBE) + "' 2>&1 </dev/null; echo EXIT:$?");
    EXPECT_NE(out.find("UTF-8"), std::string::npos) << out;
    EXPECT_NE(out.find("EXIT:2"), std::string::npos) << out;
}

TEST(TerminalProbe, RefusesToRunWithoutATerminal) {
    std::string out = shell("LC_ALL=C.UTF-8 '" + std::string(KIT_TUI_PROBE) + "' 2>&1 </dev/null; echo EXIT:$?");
    EXPECT_NE(out.find("терминалом"), std::string::npos) << out;
    EXPECT_NE(out.find("EXIT:2"), std::string::npos) << out;
}
