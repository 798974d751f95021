/*
 * Loads a scrambled text into memory and scrolls through it by byte index. The viewer keeps the
 * index of its top line; stepping and drawing find line ends by searching for NULs. Creation loads
 * the text and opens a window, the run loop moves the top line and redraws until Esc, and
 * destruction closes whichever window creation opened, text or error box. After a failed load, or
 * with a null viewer, the run call returns at once, so callers can make the three calls in the
 * same order either way.
 */
#include "dbg/windows/help_viewer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "dbg/machine/read_only_file.h"
#include "dbg/windows/window_text.h"

namespace {

constexpr uint8_t kTextAttr = 0x17;
constexpr uint8_t kErrorAttr = 0x4B;
constexpr int kPageStep = 18;  // PgUp/PgDn: one line of the 19 stays in view

// Length of the string at a, within the text (the byte at index length is NUL).
int string_length(const HelpText& t, int a) {
    if (!t.bytes || a < 0 || a >= t.length) return 0;
    // The search range includes the added NUL at index length, so memchr finds an end even for an
    // unterminated last line.
    const void* end = std::memchr(t.bytes.get() + a, 0, static_cast<size_t>(t.length - a) + 1);
    return static_cast<int>(static_cast<const uint8_t*>(end) - (t.bytes.get() + a));
}

void line_down(HelpViewer& v) {
    const int next = help_next_line(v.text, v.top_line);
    // Near the end the top line stays put, which lets PgDn call this 18 times without checks. The
    // bound also keeps next within 16 bits.
    if (next + 1 < v.length) v.top_line = static_cast<uint16_t>(next);
}

void line_up(HelpViewer& v) { v.top_line = static_cast<uint16_t>(help_previous_line(v.text, v.top_line)); }

void show_error_box(HelpViewer& v) {
    window_open(v.window, frames::raised, kErrorAttr, 7, 15, 10, 65);
    put_utf8(8, 23, " Произошла ошибка при чтении помощи.", kErrorAttr);
    put_utf8(9, 23, "       Нажмите любую клавишу.", kErrorAttr);
    con_read_key();
}

}  // namespace

bool help_file_read(const char* path, HelpText& text) {
    text.bytes.reset();
    text.length = 0;
    // Anything but a regular file is refused.
    ReadOnlyFile f(path);
    if (f.regular_size() < 0) return false;
    uint8_t head[2];
    if (!f.read_at(0, head, 2)) return false;
    const uint16_t length = static_cast<uint16_t>(head[0] | head[1] << 8);
    // The extra byte is for the closing NUL that string_length relies on; the sum is not held in
    // 16 bits, so 65535 gives 65536.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[length + 1u]);
    if (!bytes) return true;  // no memory: an empty viewer
    if (!f.read_at(2, bytes.get(), length)) return false;
    for (unsigned i = 0; i < length; ++i) bytes[i] ^= static_cast<uint8_t>(i & 0xFF);
    bytes[length] = 0;
    // The caller's text is filled only here, so an earlier failure leaves it empty.
    text.bytes = std::move(bytes);
    text.length = length;
    return true;
}

int help_next_line(const HelpText& t, int a) {
    if (a > t.length) a = t.length;
    // The 2 skips the NULs after the line: "AB" at index 1 gives 1 + 2 + 2 = 5.
    return a + string_length(t, a) + 2;
}

int help_previous_line(const HelpText& t, int a) {
    if (!t.bytes || a <= 3 || a > t.length) return a;
    const uint8_t* text = t.bytes.get();
    // From index 5 with "AB" at 1, the NULs at 4 and 3 are skipped, then the walk back stops at 1,
    // the start of that line.
    int i = a - 1;
    while (i >= 1 && text[i] == 0) --i;
    if (i < 1) return 1;  // only NULs above: the first line
    while (i > 1 && text[i - 1] != 0) --i;
    return i;
}

void help_draw_page(const HelpViewer& v) {
    const int top = v.window.top, left = v.window.left;
    int a = v.top_line;
    for (int row = top + 1; row <= top + kHelpRows; ++row) {
        const int next = help_next_line(v.text, a);
        if (!v.text.bytes || next + 3 > v.length) {
            scr_fill(make_cell(' ', kTextAttr), row, left + 1, row, left + kHelpColumns);
            continue;
        }
        // Every byte becomes a screen cell; none reaches the terminal as it is.
        const int n = std::min(string_length(v.text, a), kHelpColumns);
        for (int i = 0; i < n; ++i) scr_poke(row, left + 1 + i, make_cell(v.text.bytes[a + i], kTextAttr));
        if (n < kHelpColumns) scr_fill(make_cell(' ', kTextAttr), row, left + 1 + n, row, left + kHelpColumns + 1);
        a = next;
    }
}

HelpViewer* help_create(const char* path, HelpViewer* existing) {
    HelpViewer* v = existing ? existing : new (std::nothrow) HelpViewer;
    if (!v) return nullptr;
    v->top_line = 1;
    v->failed = 0;
    if (!help_file_read(path, v->text)) {
        v->failed = 1;
        v->length = 0;
        show_error_box(*v);
        return v;
    }
    // With no memory for the text this is 0, and the window opens with blank rows.
    v->length = v->text.length;
    window_open(v->window, frames::raised, kTextAttr, 2, 4, 22, 75);
    const int left = v->window.left, right = v->window.right;
    put_utf8(v->window.top, left + (right - left) / 2 - 3, " Help ", kTextAttr);
    scr_fill(0x1720, scr_last_row(), 0, scr_last_row(), scr_cols() - 1);
    put_utf8(scr_last_row(), 16, "Перемещение : Up, Dn, PgUp, PgDn;  Выход : ESC. ", kTextAttr);
    return v;
}

void help_run(HelpViewer* v) {
    if (!v || v->failed) return;
    help_draw_page(*v);
    for (;;) {
        const KeyCode k = kbd_read();
        if (k == key::Esc) return;
        if (v->text.bytes) {
            switch (k) {
            case key::Down: line_down(*v); break;
            case key::Up: line_up(*v); break;
            case key::PgDn:
                for (int i = 0; i < kPageStep; ++i) line_down(*v);
                break;
            case key::PgUp:
                for (int i = 0; i < kPageStep; ++i) line_up(*v);
                break;
            default: break;
            }
        }
        help_draw_page(*v);
    }
}

void help_destroy(HelpViewer* v, Disposal disposal) {
    if (!v) return;
    v->text.bytes.reset();
    v->text.length = 0;
    window_close(v->window);
    if (disposal == Disposal::delete_object) delete v;
}
