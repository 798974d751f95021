// The console of a CP/M program on the screen: what the program wrote, laid
// out as a terminal does, and the line being typed for it. Drawn in a framed
// box over the windows while the program waits for input, or over the whole
// screen (Alt+F5).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbg/machine/console_service.h"
#include "dbg/machine/model_console.h"
#include "dbg/windows/screen_layout.h"

// The lines that output makes on a screen `cols` wide, oldest first: CR goes
// back to the line's start, LF to the next line, BS one place left, TAB to
// the next multiple of 8, BEL and NUL show nothing, a line longer than cols
// goes on on the next; every other byte is its CP866 glyph. The last line is
// the one the cursor is on (empty after a line end).
std::vector<std::string> console_lines(std::string_view output, int cols);

struct ConsoleArea {
    int top, left, bottom, right;  // inclusive, the frame included when framed
    bool framed;
};

// Where the program's input is typed: the layout's console area when the
// screen has one (from 40 rows), otherwise a box over the windows in the
// middle of the screen, 76 columns wide, rows 3-21 (up to two rows above
// the status row).
ConsoleArea console_input_area(const Rect& own_area);
// The whole screen but the status row.
ConsoleArea console_screen_area();

// Draws the area: the last lines of output that fit, `typed` (CP866) after
// the last of them, the cursor put after it when show_cursor.
void console_draw(const ConsoleArea& area, const ModelConsole& console, std::string_view typed, bool show_cursor);

// The screen kept while the console is drawn over it, put back when it goes
// (the cursor hidden again).
class ConsoleOverlay {
public:
    ConsoleOverlay();
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

private:
    int rows_, cols_;
    std::vector<uint16_t> saved_;
};

// The area (console_input_area) with the output and the input as it is
// typed: one key for a character, a line edited with Backspace and ended by
// Enter. The bytes (CP866; Enter as 0Dh, ending a line) are added to
// console.input. Esc gives false and adds nothing. The screen is put back.
bool console_read_input(ModelConsole& console, const ConsoleWanted& want, const ConsoleArea& area);

// The same, ended also by a new screen size (resized: nothing added, the
// screen left to its owner to lay out again); line holds what was typed of
// a line so far, so that the input goes on where it was in the new area.
enum class ConsoleInput : uint8_t { given, stopped, resized };
ConsoleInput console_read_input(ModelConsole& console, const ConsoleWanted& want, const ConsoleArea& area,
                                std::string& line);

// The console's own area, framed and titled, with the output's last lines;
// nothing when the area is empty.
void console_draw_own_area(const Rect& own_area, const ModelConsole& console);

// Alt+F5: the output over the whole screen until a key, which is taken;
// then the screen as it was.
void console_show_full_screen(const ModelConsole& console);
