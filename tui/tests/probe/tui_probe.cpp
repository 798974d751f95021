// A small program on the screen layer for the end-to-end test in a real
// terminal: a framed window with PC glyphs and Cyrillic text, and the
// KeyCode of every key pressed, until "q" (or "x", which exits without
// closing the screen). With an argument it writes its
// process id to that file first.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/cp866.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

void put(int row, int col, const char* utf8) {
    scr_move(row, col);
    scr_puts(cp866::from_utf8(utf8).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (FILE* f = std::fopen(argv[1], "w")) {
            std::fprintf(f, "%d\n", static_cast<int>(getpid()));
            std::fclose(f);
        }
    }
    if (!scr_open()) return 2;
    scr_fill(make_cell(0xB0, 0x17), 0, 0, kScreenRows - 1, kScreenCols - 1);
    FramedWindow w;
    window_open(w, frames::raised, 0x30, 3, 10, 9, 60);
    put(3, 12, " Проба экрана ");
    put(5, 12, "Съешь же ещё этих мягких французских булок");
    put(6, 12, "Глифы: ►◄↓░█■√№");
    put(7, 12, "Нажмите клавишу, q - выход");
    scr_set_attr(0x3F);
    put(8, 12, "Ярко");
    scr_set_attr(0x70);
    put(24, 0, "Клавиша 0: ----");
    scr_hide_cursor();
    int count = 0;
    for (;;) {
        KeyCode k = kbd_read();
        ++count;
        scr_set_attr(0x70);
        scr_move(24, 0);
        scr_printf("%s %d: %04X   ", cp866::from_utf8("Клавиша").c_str(), count, k);
        if (k == 0x1071) break;         // q
        if (k == 0x2D78) std::exit(3);  // x: leaves without closing the screen
    }
    window_close(w);
    scr_show_cursor();
    scr_close();
    std::printf("%s\n", cp866::to_utf8(cp866::from_utf8("проба: готово")).c_str());
    return 0;
}
