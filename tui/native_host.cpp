/*
 * Supplies the terminal as default backend and a sleep that blocks the calling thread.
 */
#include <thread>

#include "tui/host.h"
#include "tui/terminal_backend.h"

ScreenBackend* host_default_backend() { return terminal_backend(); }

void host_sleep_until(HostClock::time_point t) { std::this_thread::sleep_until(t); }
