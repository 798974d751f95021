// PC text attributes as curses colour pairs, made lazily as attributes are
// used. With 16 colours a bright foreground is its own colour; with 8 it is
// the base colour in bold, and a bright background the base colour. With
// fewer than 8 colours the attributes become reverse video and bold.
#pragma once

#include <cstdint>

// PC colour index (bit 0 blue, bit 2 red) to the terminal's (bit 0 red, bit 2
// blue); the bright bit 3 stays.
constexpr int pc_to_terminal_color(int pc) { return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2; }

// What one PC attribute becomes on the terminal.
struct TerminalStyle {
    short pair = 0;
    bool bold = false;
    bool reverse = false;  // without colours: the window and bar backgrounds
};

class TerminalColors {
public:
    // Reads the terminal's capabilities after start_color (colors 0 = none).
    void reset(int colors, int pairs);
    // The style of an attribute; init_pair is called on first use.
    TerminalStyle style(uint8_t attr);

private:
    int colors_ = 0;
    int pairs_ = 0;
    int next_pair_ = 1;
    short pair_of_[256] = {};  // 0: not made yet (or the default pair)
    bool made_[256] = {};
};
