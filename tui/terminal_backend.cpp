#include "tui/terminal_backend.h"

// Replaced by the ncursesw backend.
ScreenBackend* terminal_backend() { return nullptr; }
