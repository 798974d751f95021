// Test harness: one program in a pane of a private tmux server, driven with
// send-keys and read back with capture-pane. The program runs through a
// wrapper that, when it ends, prints its exit status and the terminal's line
// modes, so a test can check that the terminal was given back.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

class TmuxSession {
public:
    struct Options {
        std::string command;    // a shell command line
        std::string dir = ".";  // its working directory
        std::string term = "tmux-256color";
        int width = 80, height = 25;
    };

    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    // Runs a shell command line; gives its standard output.
    static std::string shell(const std::string& command) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
    static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }
    static bool knows_term(const std::string& term) {
        return std::system(("infocmp " + quote(term) + " >/dev/null 2>&1").c_str()) == 0;
    }

    explicit TmuxSession(const Options& o) : server_(unique_name()) {
        // After the program: "EXIT=<status>", "MODES=" and the line modes that a
        // full-screen program changes, then "TTY=" and two of them, "icanon echo".
        // TERM is set in the pane's shell: tmux puts its own over new-session -e.
        std::string wrapped = "export TERM=" + quote(o.term) + "; cd " + quote(o.dir) + " || exit; ulimit -c 0; " +
                              o.command +
                              "\necho \"EXIT=$?\"; echo \"MODES=$(stty -a | tr ' ;' '\\n\\n' | grep -x -e '-\\{0,1\\}" +
                              "\\(icrnl\\|ixon\\|opost\\|onlcr\\|isig\\|icanon\\|iexten\\|echo\\)' | tr '\\n' ' ')\"; "
                              "echo \"TTY=$(stty -a | tr ' ;' '\\n\\n' | "
                              "grep -x -e '-\\{0,1\\}icanon' -e '-\\{0,1\\}echo' | tr '\\n' ' ')\"; exec sleep 600";
        tmux("-f /dev/null new-session -d -s s -x " + std::to_string(o.width) + " -y " + std::to_string(o.height) +
             " -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 " + quote(wrapped) + " \\; set-option -s escape-time 10");
    }
    // The server goes with the session, and its socket too (kill-server leaves it).
    ~TmuxSession() {
        std::string socket = format("#{socket_path}");
        if (socket.empty()) {
            const char* dir = std::getenv("TMUX_TMPDIR");
            socket = std::string(dir && *dir ? dir : "/tmp") + "/tmux-" + std::to_string(getuid()) + "/" + server_;
        }
        tmux("kill-server");
        std::remove(socket.c_str());
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    std::string tmux(const std::string& args) const {
        return shell("tmux -u -L " + server_ + " " + args + " 2>/dev/null");
    }
    // Key names as send-keys takes them: "F7", "C-F9", "M-x", "Enter", "Escape".
    // Keys sent together arrive as one burst, so Escape goes last: followed at
    // once by another key it reads as Alt with that key. Wait for the screen after it.
    void keys(const std::string& names) const { tmux("send-keys -t s " + names); }
    // Literal text, typed character by character.
    void type(const std::string& text) const { tmux("send-keys -t s -l " + quote(text)); }

    std::string capture() const { return tmux("capture-pane -p -t s"); }
    // The screen with its attributes as escape sequences.
    std::string capture_attributes() const { return tmux("capture-pane -p -e -t s"); }
    std::string row(int r) const {
        return tmux("capture-pane -p -t s -S " + std::to_string(r) + " -E " + std::to_string(r));
    }
    std::string format(const std::string& f) const {
        std::string s = tmux("display-message -p -t s " + quote(f));
        return s.substr(0, s.find('\n'));
    }

    // Polls the screen until it shows text, or the time is up.
    bool wait_for(const std::string& text, int timeout_ms = 10000) const {
        return poll(timeout_ms, [&] { return capture().find(text) != std::string::npos; });
    }
    bool wait_gone(const std::string& text, int timeout_ms = 10000) const {
        return poll(timeout_ms, [&] { return capture().find(text) == std::string::npos; });
    }
    // The program's exit status once it has ended; -1 when it is still running.
    int exit_status(int timeout_ms = 10000) const {
        int status = -1;
        poll(timeout_ms, [&] {
            std::string s = "\n" + tmux("capture-pane -p -J -S - -t s");
            size_t at = s.rfind("\nEXIT=");
            if (at == std::string::npos || s.find("\nTTY=", at) == std::string::npos) return false;
            status = std::atoi(s.c_str() + at + 6);
            return true;
        });
        return status;
    }
    // After the program has ended: normal screen, cursor shown, keypad mode
    // off, and the line discipline back in canonical mode with echo.
    bool terminal_given_back() const {
        if (format("#{alternate_on}#{cursor_flag}#{keypad_flag}") != "010") return false;
        std::string s = tmux("capture-pane -p -J -S - -t s");
        size_t at = s.rfind("TTY=");
        return at != std::string::npos && s.compare(at, 16, "TTY=icanon echo ") == 0;
    }
    // After the program has ended: the line modes it left, in stty's words
    // ("icrnl ixon opost onlcr isig icanon iexten echo " when given back).
    std::string line_modes() const {
        std::string s = tmux("capture-pane -p -J -S - -t s");
        size_t at = s.rfind("MODES=");
        if (at == std::string::npos) return "";
        size_t end = s.find('\n', at);
        return s.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
    }
    // The look of one cell: -1 is the terminal's default colour, 0-7 the base
    // colours, 8-15 the bright ones, 16 and up the 256-colour and RGB forms.
    struct Style {
        bool bold = false;
        bool reverse = false;
        int fg = -1, bg = -1;
    };
    // Every row of the screen as the styles of its cells, read from capture-pane -e.
    std::vector<std::vector<Style>> styles() const {
        std::vector<std::vector<Style>> rows(1);
        std::string s = capture_attributes();
        Style now;
        for (size_t i = 0; i < s.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '\n') {
                rows.emplace_back();
            } else if (c == 0x1B && i + 1 < s.size() && s[i + 1] == '[') {
                size_t end = s.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
                if (end == std::string::npos) break;
                if (s[end] == 'm') apply_sgr(s.substr(i + 2, end - i - 2), now);
                i = end;
            } else if ((c & 0xC0) != 0x80) {
                rows.back().push_back(now);  // the first byte of a character
            }
        }
        return rows;
    }

    // While the program runs: the alternate screen with keypad mode on.
    bool terminal_taken() const { return format("#{alternate_on}#{keypad_flag}") == "11"; }

private:
    static std::string unique_name() {
        static std::atomic<int> counter{0};
        return "kit-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    }
    static void apply_sgr(const std::string& params, Style& st) {
        std::vector<int> p;
        for (size_t at = 0;;) {
            size_t semi = params.find(';', at);
            p.push_back(std::atoi(params.substr(at, semi - at).c_str()));
            if (semi == std::string::npos) break;
            at = semi + 1;
        }
        for (size_t k = 0; k < p.size(); ++k) {
            int v = p[k];
            if (v == 0) st = Style{};
            else if (v == 1) st.bold = true;
            else if (v == 22) st.bold = false;
            else if (v == 7) st.reverse = true;
            else if (v == 27) st.reverse = false;
            else if (v >= 30 && v <= 37) st.fg = v - 30;
            else if (v >= 40 && v <= 47) st.bg = v - 40;
            else if (v == 39) st.fg = -1;
            else if (v == 49) st.bg = -1;
            else if (v >= 90 && v <= 97) st.fg = v - 90 + 8;
            else if (v >= 100 && v <= 107) st.bg = v - 100 + 8;
            else if ((v == 38 || v == 48) && k + 1 < p.size()) {
                int colour = p[k + 1] == 5 && k + 2 < p.size() ? p[k + 2] : 256;
                (v == 38 ? st.fg : st.bg) = colour;
                k += p[k + 1] == 5 ? 2 : 4;
            }
        }
    }
    template <class Test>
    static bool poll(int timeout_ms, Test test) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            if (test()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }

    std::string server_;
};
