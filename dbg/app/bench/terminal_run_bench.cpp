// The shipped debugger in a terminal: starts the built mrdb on a
// pseudo-terminal (80 x 25, TERM=xterm), reads its screen back, presses
// Ctrl+F9 on the benchmark loop and stops the clock when the code window's
// edge shows the loop's exact cycle count. Prints emulated instructions per
// second, with no breakpoints and with 10 that are never reached, and the
// time from start to the first full frame. Medians of a few runs.
//
//   terminal_run_bench [MRDB [RUNS]]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dbg/app/bench/loop_program.h"
#include "dbg/app/bench/terminal_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 25, kCols = 80;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// One mrdb on a pseudo-terminal, with the screen it has drawn so far.
class MrdbSession {
public:
    bool start(const std::string& mrdb, const std::string& dir, const std::string& file) {
        struct winsize size = {kRows, kCols, 0, 0};
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            setenv("TERM", "xterm", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(mrdb.c_str(), mrdb.c_str(), file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return true;
    }
    ~MrdbSession() { stop(); }

    void send(const std::string& keys) const {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
    }
    // Reads output until done() holds after all that was waiting has been
    // read, or timeout_ms passed; gives whether done() held.
    bool read_until(const std::function<bool()>& done, int timeout_ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
        char buffer[65536];
        for (;;) {
            const int left =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
            struct pollfd p = {master_, POLLIN, 0};
            const int ready = poll(&p, 1, std::max(0, left));
            if (ready > 0) {
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n <= 0) return false;  // the program ended
                screen.feed(buffer, static_cast<size_t>(n));
                struct pollfd more = {master_, POLLIN, 0};
                if (poll(&more, 1, 0) > 0) continue;
                if (done()) return true;
            } else if (left <= 0) {
                return done();
            }
        }
    }
    // Reads until the screen has not changed for quiet_ms.
    void settle(int quiet_ms) {
        for (;;) {
            const std::string before = screen.text();
            read_until([] { return false; }, quiet_ms);
            if (screen.text() == before) return;
        }
    }
    bool shows(const std::string& text) const { return screen.text().find(text) != std::string::npos; }
    Clock::time_point started() const { return started_; }

    void stop() {
        if (pid_ <= 0) return;
        send("\x1bx");  // Alt+X
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
            read_until([] { return false; }, 20);
        }
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        close(master_);
        pid_ = -1;
    }

    TerminalScreen screen{kRows, kCols};

private:
    pid_t pid_ = -1;
    int master_ = -1;
    Clock::time_point started_;
};

struct Timing {
    double first_frame_ms = -1;
    double run_ms = -1;
};

std::string ten_digits(uint64_t v) {
    char s[16];
    std::snprintf(s, sizeof s, "%010llu", static_cast<unsigned long long>(v % (1ull << 32)));
    return s;
}

// One start, optional breakpoints below the program (Down walks the code
// window's top line, Enter sets a breakpoint there), one Ctrl+F9 to HLT.
Timing run_once(const std::string& mrdb, const std::string& dir, const LoopProgram& p, int breakpoints) {
    Timing t;
    MrdbSession s;
    if (!s.start(mrdb, dir, "loop.dbg")) return t;
    const std::string zero = ten_digits(0), expected = ten_digits(p.states);
    // The first full frame: menu bar, status row and the zero counter drawn.
    if (!s.read_until([&] { return !s.screen.row_blank(0) && !s.screen.row_blank(kRows - 1) && s.shows(zero); },
                      5000)) {
        std::fprintf(stderr, "no start-up screen with a zero cycle counter:\n%s", s.screen.text().c_str());
        return t;
    }
    t.first_frame_ms = ms_since(s.started());
    s.settle(150);
    if (breakpoints > 0) {
        std::string keys;
        for (int i = 0; i < 40; ++i) keys += "\x1bOB";  // Down, past HLT
        for (int i = 0; i < breakpoints; ++i) keys += "\r\x1bOB";
        s.send(keys);
        s.settle(300);
    }
    const auto pressed = Clock::now();
    s.send("\x1b[20;5~");  // Ctrl+F9
    if (!s.read_until([&] { return s.shows(expected); }, 120000)) {
        std::fprintf(stderr, "counter %s not shown:\n%s", expected.c_str(), s.screen.text().c_str());
        return t;
    }
    t.run_ms = ms_since(pressed);
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const char* given = argc > 1 ? argv[1] : KIT_BIN_DIR "/mrdb";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // Absolute: the debugger runs in the folder of its input.
    char* found = access(given, X_OK) == 0 ? realpath(given, nullptr) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no debugger at %s\n", given);
        return 1;
    }
    const std::string mrdb = found;
    std::free(found);
    char tmpl[] = "/tmp/terminal_run_bench.XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const LoopProgram p = loop_program(5, 200);
    if (!write_loop_dbg(dir + "/loop.dbg", p)) {
        std::fprintf(stderr, "cannot write %s/loop.dbg\n", dir.c_str());
        return 1;
    }
    int status = 0;
    std::vector<double> frames;
    for (int breakpoints : {0, 10}) {
        std::vector<double> rates;
        for (int i = 0; i < runs; ++i) {
            const Timing t = run_once(mrdb, dir, p, breakpoints);
            if (t.run_ms < 0) {
                status = 1;
                break;
            }
            frames.push_back(t.first_frame_ms);
            rates.push_back(p.instructions / (t.run_ms / 1000.0) / 1e6);
        }
        if (rates.empty()) continue;
        const double rate = median(rates);
        std::printf(
            "mrdb in a terminal, Ctrl+F9 to HLT, %2d breakpoints: %llu instructions in %.0f ms, "
            "items_per_second=%.1fM/s (median of %zu)\n",
            breakpoints, static_cast<unsigned long long>(p.instructions), p.instructions / rate / 1000.0, rate,
            rates.size());
    }
    if (!frames.empty())
        std::printf("mrdb start to the first full frame: %.1f ms (median of %zu)\n", median(frames), frames.size());
    std::string cleanup = "rm -rf '" + dir + "'";
    if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
    return status;
}
