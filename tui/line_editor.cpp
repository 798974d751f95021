/*
 * Runs a modal edit of one text line inside a fixed-width field. Each key goes through handle_key,
 * which changes the text, position and scroll held in one Edit, and then through draw, which
 * repaints the field or just moves the cursor as the redraw and move flags ask. The caller's
 * buffer itself is edited, so line_edit keeps a copy to put back on Esc.
 */
#include "tui/line_editor.h"

#include <cstring>
#include <string>

#include "base/hex_digits.h"
#include "tui/keys.h"
#include "tui/screen.h"

int accept_printable(uint16_t key) { return key >= 32 && key <= 255; }

// The range test has to come before the cast, which keeps just the low byte: without it key 0x3062
// would pass as 'b'.
int accept_hex_digit(uint16_t key) { return key <= 0xFF && hex_digit_value(static_cast<char>(key)) >= 0; }

namespace {

// Console codes of the keys the editor handles itself.
constexpr uint16_t kEnter = 0x000D, kEsc = 0x001B, kBackspace = 0x0008, kSpace = 0x0020;
constexpr uint16_t kLeft = 0x4B00, kRight = 0x4D00, kHome = 0x4700, kEnd = 0x4F00, kIns = 0x5200, kDel = 0x5300;

// The state of one edit. position = first_visible + cursor_col throughout.
struct Edit {
    char* text;
    int max_length;
    int row, col, width;
    uint8_t attr;
    LineEditFilter filter;
    int position = 0;
    int cursor_col = 0;
    int first_visible = 0;
    bool overwrite = false;
    bool redraw = true;
    bool move = false;

    int length() const { return static_cast<int>(std::strlen(text)); }
};

// May leave position past the new end of the text, so a caller has to set position again right
// afterwards, as Home and End do.
void drop_trailing_spaces(Edit& e) {
    int n = e.length();
    while (n > 0 && e.text[n - 1] == ' ') --n;
    e.text[n] = 0;
}

// One column back after position went down by one: keeps a character visible
// left of the cursor while the text is scrolled.
void step_back(Edit& e) {
    if (e.position == 0) {
        e.cursor_col = 0;
        e.first_visible = 0;
        e.move = true;
    } else if (e.cursor_col > 1) {
        --e.cursor_col;
        e.move = true;
    } else if (e.first_visible > 0) {
        // The text scrolls instead of the cursor moving: with first_visible 5 and cursor_col 1,
        // going from position 6 to 5 gives first_visible 4 and leaves the cursor in column 1.
        --e.first_visible;
        e.redraw = true;
    }
}

// One column on after position went up by one.
void step_forward(Edit& e) {
    // In the last column the cursor stays put and the text scrolls left by one.
    if (e.cursor_col >= e.width - 1) {
        ++e.first_visible;
        e.redraw = true;
    } else {
        ++e.cursor_col;
        e.move = true;
    }
}

void backspace(Edit& e) {
    if (e.position == 0) return;
    char* at = e.text + e.position;
    // The + 1 moves the terminating NUL along with the tail.
    std::memmove(at - 1, at, std::strlen(at) + 1);
    --e.position;
    step_back(e);
    e.redraw = true;
}

void enter_char(Edit& e, char c) {
    int len = e.length();
    if (e.position == len) {
        if (len >= e.max_length) return;
        e.text[len] = c;
        e.text[len + 1] = 0;
    } else if (e.overwrite) {
        // Replacing leaves the length as it is, so it works in a full buffer too; appending and
        // inserting stop at max_length.
        e.text[e.position] = c;
    } else {
        if (len >= e.max_length) return;
        char* at = e.text + e.position;
        std::memmove(at + 1, at, std::strlen(at) + 1);
        *at = c;
    }
    ++e.position;
    step_forward(e);
    e.redraw = true;
}

void handle_key(Edit& e, uint16_t key) {
    int len = e.length();
    switch (key) {
    case kLeft:
        // At the end of the text Left deletes a trailing blank rather than stepping over it, which
        // undoes the blank that Right can add there.
        if (len > 0 && e.position == len && e.text[len - 1] == ' ') {
            backspace(e);
        } else if (e.position > 0) {
            --e.position;
            step_back(e);
        }
        break;
    case kBackspace: backspace(e); break;
    case kRight:
        if (e.position == len) {
            // Past the end Right acts as a typed blank; the filter call at the bottom decides
            // whether it is entered.
            key = kSpace;
        } else {
            ++e.position;
            step_forward(e);
        }
        break;
    case kHome:
        drop_trailing_spaces(e);
        e.position = e.cursor_col = e.first_visible = 0;
        e.redraw = true;
        break;
    case kEnd:
        drop_trailing_spaces(e);
        e.position = e.length();
        if (e.first_visible < e.position && e.position < e.first_visible + e.width - 1) {
            e.cursor_col = e.position - e.first_visible;
            e.move = true;
        } else {
            // The cursor goes to the last column at most, with the end of the text under it:
            // length 25 in width 10 gives cursor_col 9 and first_visible 16.
            e.cursor_col = e.position < e.width - 1 ? e.position : e.width - 1;
            e.first_visible = e.position - e.cursor_col;
            e.redraw = true;
        }
        break;
    case kDel:
        if (e.position < len) {
            char* at = e.text + e.position;
            std::memmove(at, at + 1, std::strlen(at));
            e.redraw = true;
        }
        break;
    default: break;
    }
    if (e.filter(key)) enter_char(e, static_cast<char>(key & 0xFF));
}

void draw(Edit& e) {
    if (e.redraw) {
        scr_hide_cursor();
        int len = e.length();
        // Covers the whole width, so blanks wipe out what a deletion or a scroll leaves behind.
        for (int k = 0; k < e.width; ++k) {
            int i = e.first_visible + k;
            uint8_t ch = i < len ? static_cast<uint8_t>(e.text[i]) : ' ';
            scr_poke(e.row, e.col + k, make_cell(ch, e.attr));
        }
        scr_move(e.row, e.col + e.cursor_col);
        // This sends the new text while the cursor is still hidden; the cursor shows again with
        // the next flush, which the key wait makes.
        scr_sync_cursor();
        scr_show_cursor();
    } else if (e.move) {
        scr_move(e.row, e.col + e.cursor_col);
        scr_sync_cursor();
    }
    e.redraw = e.move = false;
}

}  // namespace

void line_edit(char* text, int max_length, int column, int row, int width, uint8_t attribute, LineEditFilter filter) {
    if (!text || !filter || max_length < 0 || width < 1) return;
    bool opened_here = false;
    if (!scr_is_open()) {
        if (!scr_open()) return;
        opened_here = true;
    }
    const std::string saved(text);

    Edit e{text, max_length, row, column, width, attribute, filter};
    handle_key(e, 0);
    draw(e);
    for (;;) {
        kbd_wait(-1);
        uint16_t key = con_read_key();
        handle_key(e, key);
        draw(e);
        if (key == kEnter) break;
        if (key == kEsc) {
            std::memcpy(text, saved.c_str(), saved.size() + 1);
            break;
        }
        if (key == kIns) e.overwrite = !e.overwrite;
    }
    // A screen that was already open stays open for the caller.
    if (opened_here) scr_close();
}
