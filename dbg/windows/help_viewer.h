// The help viewer: a scrolling window over a help file.
//
// Help file: L (2 bytes, little-endian), then L text bytes, byte i stored as
// plain XOR (i mod 256). The plain text (CP866) holds a NUL at index 0, then
// lines, each its characters followed by two NULs.
#pragma once

#include <cstdint>
#include <memory>

#include "tui/disposal.h"
#include "tui/window.h"

constexpr int kHelpRows = 19;     // text rows of the window
constexpr int kHelpColumns = 69;  // characters shown of a line

struct HelpText {
    std::unique_ptr<uint8_t[]> bytes;  // length + 1 bytes, the last one NUL
    uint16_t length = 0;
};

// Reads and unscrambles a help file. False (and an empty text) when the file
// cannot be opened, is not a regular file or is shorter than its length field;
// true with no bytes when the text buffer cannot be had.
bool help_file_read(const char* path, HelpText& text);
// Index of the line after the line at a (a beyond the text counts as its end).
int help_next_line(const HelpText& t, int a);
// Index of the line that Up goes to from the line at a (a itself at the top).
int help_previous_line(const HelpText& t, int a);

struct HelpViewer {
    FramedWindow window;
    HelpText text;
    uint16_t failed = 0;  // 1: the file could not be read, the error box shows
    uint16_t top_line = 1;
    uint16_t length = 0;
};

// Reads the file and opens the viewer, or shows the error box and waits for a
// key. Gives back nullptr when no memory is left for the viewer itself.
HelpViewer* help_create(const char* path, HelpViewer* existing = nullptr);
// Shows the text and handles Up, Down, PgUp, PgDn until Esc; nothing when failed.
void help_run(HelpViewer* v);
// Releases the text, closes the window; releases the viewer with Disposal::delete_object.
void help_destroy(HelpViewer* v, Disposal disposal);
// Draws the page from top_line (the 19 text rows).
void help_draw_page(const HelpViewer& v);
