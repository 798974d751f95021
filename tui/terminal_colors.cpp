#include "tui/terminal_colors.h"

#include "tui/curses_api.h"

namespace {

// Without colours a cell is plain or reversed, and bright text is bold. The
// backgrounds fall in two sets so that every highlight differs from what it
// sits on: the window and bar colours (blue, light grey; green, magenta and
// brown with them) reversed; black, cyan and red plain. So the black
// highlight of a blue list or a grey menu, the blue PC line and cursor of a
// cyan window, and a cyan button in a blue dialog all stand out.
// PC background index: black blue green cyan red magenta brown grey.
constexpr bool kMonochromeReverse[8] = {false, true, true, false, false, true, true, true};

}  // namespace

void TerminalColors::reset(int colors, int pairs) {
    colors_ = colors;
    pairs_ = pairs;
    next_pair_ = 1;
    for (int i = 0; i < 256; ++i) {
        pair_of_[i] = 0;
        made_[i] = false;
    }
}

TerminalStyle TerminalColors::style(uint8_t attr) {
    int fg = attr & 0x0F;
    int bg = attr >> 4 & 0x07;  // bit 7 (blink) is not shown
    TerminalStyle s;
    if (colors_ < 8) {
        s.bold = fg & 8;
        s.reverse = kMonochromeReverse[bg];
        return s;
    }
    bool sixteen = colors_ >= 16;
    if (!sixteen) {
        s.bold = fg & 8;
        fg &= 7;
    }
    // The two attributes that differ only in the bright bit share a pair on
    // an 8-colour terminal: index the cache by what the pair holds.
    uint8_t key = static_cast<uint8_t>(bg << 4 | fg);
    if (!made_[key]) {
        made_[key] = true;
        // With 64 pairs there is no room for light grey on black: it takes the
        // default pair 0, white on black.
        bool default_pair = fg == 7 && bg == 0 && pairs_ <= 64;
        if (!default_pair && next_pair_ < pairs_) {
            short pair = static_cast<short>(next_pair_);
            if (init_pair(pair, static_cast<short>(pc_to_terminal_color(fg)),
                          static_cast<short>(pc_to_terminal_color(bg))) == OK) {
                pair_of_[key] = pair;
                ++next_pair_;
            }
        }
    }
    s.pair = pair_of_[key];
    return s;
}
