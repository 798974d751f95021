#include "tui/terminal_guard.h"

#include <signal.h>

#include <cstdlib>
#include <iterator>

namespace {

// Signals whose default action ends the process.
constexpr int kFatalSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE,
                                 SIGILL, SIGABRT, SIGBUS,  SIGFPE, SIGSEGV};
constexpr int kFatalCount = static_cast<int>(std::size(kFatalSignals));

void (*g_restore)() = nullptr;
volatile sig_atomic_t g_resumed = 0;
bool g_installed = false;
bool g_atexit_done = false;
struct sigaction g_old_fatal[kFatalCount];
struct sigaction g_old_tstp, g_old_cont;

void call_restore() {
    if (g_restore) g_restore();
}

void on_fatal(int sig) {
    // The disposition is already the default again (SA_RESETHAND).
    call_restore();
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

void install(int sig, void (*handler)(int), int flags, struct sigaction* old) {
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, old);
}

}  // namespace

void terminal_guard_install(void (*restore)()) {
    g_restore = restore;
    if (!g_atexit_done) {
        std::atexit(call_restore);
        g_atexit_done = true;
    }
    if (g_installed) return;
    for (int i = 0; i < kFatalCount; ++i)
        install(kFatalSignals[i], on_fatal, SA_RESETHAND | SA_NODEFER, &g_old_fatal[i]);
    // No SA_RESTART: a blocked key read returns, so that the owner sees the resume.
    install(SIGTSTP, on_tstp, 0, &g_old_tstp);
    install(SIGCONT, on_cont, 0, &g_old_cont);
    g_installed = true;
}

void terminal_guard_remove() {
    if (!g_installed) return;
    for (int i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &g_old_fatal[i], nullptr);
    sigaction(SIGTSTP, &g_old_tstp, nullptr);
    sigaction(SIGCONT, &g_old_cont, nullptr);
    g_installed = false;
}

bool terminal_guard_resumed() {
    if (!g_resumed) return false;
    g_resumed = 0;
    return true;
}
