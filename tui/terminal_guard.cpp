#include "tui/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The signals whose default action ends the process and that can be caught;
// the real-time signals are added at install. SIGKILL and SIGSTOP cannot be.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

void (*g_restore)() = nullptr;
volatile sig_atomic_t g_resumed = 0;
bool g_installed = false;
bool g_atexit_done = false;
struct sigaction g_old[NSIG];
bool g_caught[NSIG] = {};

// The terminal's way back for the handlers, set while the terminal is taken.
volatile sig_atomic_t g_armed = 0;
int g_fd = -1;
char g_bytes[256];
size_t g_length = 0;
termios g_modes;

void call_restore() {
    if (g_restore) g_restore();
}

// Async-signal-safe: write(2) and tcsetattr only.
void give_back_from_handler() {
    if (!g_armed) return;
    g_armed = 0;
    for (size_t done = 0; done < g_length;) {
        ssize_t n = write(g_fd, g_bytes + done, g_length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    tcsetattr(g_fd, TCSANOW, &g_modes);
}

void on_ending(int sig) {
    // The disposition is already the default again (SA_RESETHAND), and the
    // signal is not blocked in here (SA_NODEFER): raising it ends the process.
    give_back_from_handler();
    raise(sig);
}

void on_tstp(int) {
    call_restore();
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    struct sigaction mine;
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &mine, nullptr);
    g_resumed = 1;
}

void on_cont(int) { g_resumed = 1; }

// Catches sig unless it is ignored; remembers what it found.
void catch_signal(int sig, void (*handler)(int), int flags, bool keep_ignored) {
    if (sig <= 0 || sig >= NSIG || g_caught[sig]) return;
    struct sigaction found;
    if (sigaction(sig, nullptr, &found) != 0) return;
    if (keep_ignored && found.sa_handler == SIG_IGN && !(found.sa_flags & SA_SIGINFO)) return;
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    if (sigaction(sig, &sa, &g_old[sig]) == 0) g_caught[sig] = true;
}

}  // namespace

void terminal_guard_install(void (*restore)()) {
    g_restore = restore;
    if (!g_atexit_done) {
        std::atexit(call_restore);
        g_atexit_done = true;
    }
    if (g_installed) return;
    for (int sig : kEndingSignals) catch_signal(sig, on_ending, SA_RESETHAND | SA_NODEFER, true);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) catch_signal(sig, on_ending, SA_RESETHAND | SA_NODEFER, true);
    // No SA_RESTART: a blocked key read returns, so that the owner sees the resume.
    catch_signal(SIGTSTP, on_tstp, 0, true);
    catch_signal(SIGCONT, on_cont, 0, false);
    g_installed = true;
}

void terminal_guard_remove() {
    if (!g_installed) return;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!g_caught[sig]) continue;
        sigaction(sig, &g_old[sig], nullptr);
        g_caught[sig] = false;
    }
    g_installed = false;
}

bool terminal_guard_resumed() {
    if (!g_resumed) return false;
    g_resumed = 0;
    return true;
}

void terminal_guard_arm(int fd, std::string_view bytes, const termios& modes) {
    g_armed = 0;
    g_fd = fd;
    g_length = bytes.size() < sizeof g_bytes ? bytes.size() : sizeof g_bytes;
    std::memcpy(g_bytes, bytes.data(), g_length);
    g_modes = modes;
    g_armed = 1;
}

void terminal_guard_disarm() { g_armed = 0; }

void ignore_file_size_signal() { signal(SIGXFSZ, SIG_IGN); }
