// What the host gives the screen layer and the programs: the backend that
// scr_open uses unless another was chosen, and the one way to wait for time
// to pass. Natively that is the terminal and the thread's sleep; in the
// browser the web backend and a wait that gives the page's event loop its
// turns meanwhile, so that keys arrive and the screen is drawn.
#pragma once

#include <chrono>

#include "tui/screen.h"

using HostClock = std::chrono::steady_clock;

ScreenBackend* host_default_backend();

// Returns at t (at once when t has passed).
void host_sleep_until(HostClock::time_point t);
inline void host_sleep_for(std::chrono::milliseconds d) { host_sleep_until(HostClock::now() + d); }
