// The ncursesw backend of the screen layer: the one terminal of the process.
#pragma once

#include "tui/screen.h"

// The terminal backend (a single instance); scr_open uses it unless another
// backend was chosen.
ScreenBackend* terminal_backend();
