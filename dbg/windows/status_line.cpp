#include "dbg/windows/status_line.h"

#include <string>

#include "base/cp866.h"
#include "tui/screen.h"

namespace {

constexpr uint8_t kHelpAttribute = 0x70;
constexpr uint8_t kHotKeyAttribute = 0x74;
constexpr uint8_t kNoticeAttribute = 0x17;

const char* const kHelpText = " Alt+M - память, Alt+F - флаги и порты, Alt+R - регистры,  F10 - menu.";

struct HotKeyMark {
    const char* text;
    int column;
};

// The key names drawn again in red over the help text.
const HotKeyMark kHotKeys[] = {{"Alt+M", 1}, {"Alt+F", 17}, {"Alt+R", 40}, {"F10", 59}};

void write_at(int column, const char* utf8) {
    scr_move(scr_last_row(), column);
    scr_puts(cp866::from_utf8(utf8).c_str());
}

}  // namespace

void status_line_clear() {
    const int row = scr_last_row();
    scr_fill(make_cell(' ', kHelpAttribute), row, 0, row, scr_cols() - 1);
}

void status_line_draw() {
    scr_set_attr(kHelpAttribute);
    status_line_clear();
    write_at(0, kHelpText);
    scr_set_attr(kHotKeyAttribute);
    for (const HotKeyMark& k : kHotKeys) write_at(k.column, k.text);
}

void status_line_notice(const char* text) {
    const int row = scr_last_row();
    scr_set_attr(kNoticeAttribute);
    scr_move(row, 0);
    scr_fill(make_cell(' ', kNoticeAttribute), row, 0, row, scr_cols() - 1);
    // One cell per CP866 byte; writing the last column moves the cursor past
    // the bottom row, which scrolls the whole screen, so the text stops before it.
    std::string cells = cp866::from_utf8(text);
    if (cells.size() >= static_cast<size_t>(scr_cols())) cells.resize(static_cast<size_t>(scr_cols() - 1));
    scr_move(row, 0);
    scr_puts(cells.c_str());
}
