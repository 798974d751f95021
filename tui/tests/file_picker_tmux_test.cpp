// mras started without arguments, in a real terminal: an 80 x 25 tmux pane
// on a private server, driven by keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tui/tests/file_picker_tree.h"

namespace {

const std::string kMras = std::string(KIT_BIN_DIR) + "/mras";

std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command; gives its standard output.
std::string shell(const std::string& cmd) {
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        pclose(f);
    }
    return out;
}

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// One session on the private tmux server "picker", killed at the end.
class TmuxPane {
public:
    TmuxPane(const std::string& dir, const std::string& command)
        : name_("mras" + std::to_string(getpid())) {
        std::string pane_cmd = command + "; echo DONE:$?; exec sleep 300";
        tmux("-f /dev/null new-session -d -s " + name_ + " -x 80 -y 25 -c " + shell_quote(dir) +
             " -e LANG=C.UTF-8 -e TERM=tmux-256color " + shell_quote(pane_cmd));
        tmux("set-option -g escape-time 10");
    }
    ~TmuxPane() { tmux("kill-session -t " + name_); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string tmux(const std::string& args) const { return shell("tmux -u -L picker " + args + " 2>/dev/null"); }
    std::string screen() const { return tmux("capture-pane -p -t " + name_); }
    std::string format(const char* f) const { return tmux("display-message -p -t " + name_ + " '" + f + "'"); }
    void keys(const std::string& k) const { tmux("send-keys -t " + name_ + " " + k); }

    // Waits (up to about 20 s) until the pane shows text.
    bool shows(const std::string& text) const {
        for (int i = 0; i < 400; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            usleep(50 * 1000);
        }
        return false;
    }

private:
    std::string name_;
};

bool can_run() { return std::filesystem::exists(kMras) && have_tmux(); }

TEST(FilePickerTmux, MrasWithoutArgumentsPicksAndAssemblesASource) {
    if (!can_run()) GTEST_SKIP() << "needs tmux and " << kMras;
    TempTree t;
    t.dir("src");
    std::ofstream(t.path("src/count.asm")) << "\tmvi\tb,10\n\tmvi\ta,0\nagain:\tadd\tb\n\tdcr\tb\n\tjnz\tagain\n\thlt\n";
    t.file("notes.txt");
    TmuxPane pane(t.root(), shell_quote(kMras));
    ASSERT_TRUE(pane.shows("Drive:")) << pane.screen();
    EXPECT_TRUE(pane.shows("src")) << pane.screen();
    pane.keys("Down");
    pane.keys("Enter");
    ASSERT_TRUE(pane.shows("count     asm")) << pane.screen();
    pane.keys("Down");
    pane.keys("Enter");
    ASSERT_TRUE(pane.shows("DONE:")) << pane.screen();

    std::string shown = pane.screen();
    EXPECT_NE(shown.find("DONE:0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ошибок не найдено"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Drive:"), std::string::npos) << shown;
    EXPECT_TRUE(std::filesystem::exists(t.path("src/count.lst")));
    EXPECT_TRUE(std::filesystem::exists(t.path("src/count.dbg")));
    // The terminal is given back: normal screen, cursor shown, keypad mode off.
    EXPECT_EQ(pane.format("#{alternate_on}#{cursor_flag}#{keypad_flag}"), "010\n");
}

TEST(FilePickerTmux, EscLeavesWithoutAnyOutput) {
    if (!can_run()) GTEST_SKIP() << "needs tmux and " << kMras;
    TempTree t;
    t.file("a.asm");
    TmuxPane pane(t.root(), shell_quote(kMras));
    ASSERT_TRUE(pane.shows("Drive:")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.shows("DONE:")) << pane.screen();
    std::string shown = pane.screen();
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
    EXPECT_EQ(shown, "DONE:0");
    EXPECT_EQ(pane.format("#{alternate_on}#{cursor_flag}#{keypad_flag}"), "010\n");
    EXPECT_FALSE(std::filesystem::exists(t.path("mras.tmp")));
}

}  // namespace
