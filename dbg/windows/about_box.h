// The about box: eleven lines of 58 characters, kept scrambled in the program
// (the character at column j XOR j) and unscrambled when shown.
#pragma once

#include <cstdint>

#include "tui/disposal.h"
#include "tui/window.h"

constexpr int kAboutLines = 11;
constexpr int kAboutWidth = 58;

struct AboutBox {
    FramedWindow window;
    char lines[kAboutLines][60] = {};  // CP866, NUL-terminated
};

// Creates the box (in `existing`, or a new one), draws it and waits for Esc.
// Gives back nullptr when no memory is left.
AboutBox* about_show(AboutBox* existing = nullptr);
// Closes the box's window (restoring the screen); releases it with Disposal::delete_object.
void about_destroy(AboutBox* box, Disposal disposal);
// Line i (0 … 10) unscrambled, CP866, 58 characters.
void about_line(int i, char out[kAboutWidth + 1]);
