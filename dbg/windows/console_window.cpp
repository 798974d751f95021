/*
 * Lays out a program's output as terminal lines, draws the last of them and collects the keys
 * typed for the program. Drawing cuts the output to a short tail, runs it through Layout together
 * with the typed text, and shows the lines that fit. Input repeats drawing and reading under a
 * ConsoleOverlay, whose destructor puts the screen back. Typed bytes reach console.input only when
 * the wanted character or line is complete; until then a line lives in the caller's string, which
 * lets it outlast a change of screen size.
 */
#include "dbg/windows/console_window.h"

#include <algorithm>

#include "base/cp866.h"
#include "dbg/windows/window_text.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

constexpr uint8_t kAttribute = 0x07;  // light grey on black, as a terminal
constexpr uint8_t kFrameAttribute = 0x0F;
constexpr int kTab = 8;

struct Inner {
    int top, left, bottom, right;
};

Inner inner_of(const ConsoleArea& a) {
    const int f = a.framed ? 1 : 0;
    return {a.top + f, a.left + f, a.bottom - f, a.right - f};
}

// The text under construction as a grid of lines with a cursor.
class Layout {
public:
    // One line exists from the start, so lines_.back() is valid and take() gives at least one
    // line; console_draw relies on that to place the cursor.
    explicit Layout(int cols) : cols_(cols > 0 ? cols : 1) { lines_.emplace_back(); }

    void put(uint8_t b) {
        switch (b) {
        // CR and BS move the cursor and erase nothing; later glyphs overwrite what stands there,
        // so "ABC", CR, "X" gives "XBC".
        case '\r': col_ = 0; return;
        case '\n': new_line(); return;
        case '\b':
            if (col_ > 0) --col_;
            return;
        case '\t':
            // A tab writes at least one blank: five from column 3, eight from column 8. It ends at
            // the right edge even when that is no multiple of 8.
            do put_glyph(' ');
            while (col_ % kTab != 0 && col_ < cols_);
            return;
        case 0:
        case 7: return;
        default: put_glyph(b);
        }
    }

    std::vector<std::string> take() { return std::move(lines_); }

private:
    void new_line() {
        lines_.emplace_back();
        col_ = 0;
    }
    void put_glyph(uint8_t b) {
        // The line is broken only when a further glyph arrives. With three columns, "ABC", LF, "D"
        // therefore gives two lines, with no empty one between.
        if (col_ >= cols_) new_line();
        std::string& line = lines_.back();
        // col_ is never beyond the line's length, so this adds at most one place.
        if (static_cast<int>(line.size()) <= col_) line.resize(col_ + 1, ' ');
        line[col_++] = static_cast<char>(b);
    }

    int cols_;
    int col_ = 0;
    std::vector<std::string> lines_;
};

// The output's end from the line that starts rows line ends before its end,
// with typed after it: enough for the last rows lines on the screen.
std::string last_lines(const std::string& output, std::string_view typed, int rows) {
    // Going back stops after the line end numbered rows + 1. For rows = 2 and "a", "b", "c" each
    // ended by LF, the text kept is "b" and "c" with their line ends. A cut just after an LF is
    // harmless to the layout, since the column is 0 there, and a long output need not be laid out
    // at every key.
    size_t start = output.size();
    for (int ends = 0; start > 0; --start)
        if (output[start - 1] == '\n' && ++ends > rows) break;
    std::string text = output.substr(start);
    text.append(typed);
    return text;
}

}  // namespace

std::vector<std::string> console_lines(std::string_view output, int cols) {
    Layout layout(cols);
    for (char c : output) layout.put(static_cast<uint8_t>(c));
    return layout.take();
}

void console_draw(const ConsoleArea& area, const ModelConsole& console, std::string_view typed, bool show_cursor) {
    const Inner in = inner_of(area);
    const int cols = in.right - in.left + 1, rows = in.bottom - in.top + 1;
    if (area.framed) {
        scr_set_attr(kFrameAttribute);
        window_draw_frame(frames::single, area.top, area.left, area.bottom, area.right);
        static const std::string title = cp866::from_utf8(" Консоль программы ");
        put_text(area.top, area.left + (area.right - area.left + 1 - static_cast<int>(title.size())) / 2,
                 kFrameAttribute, title);
    }
    // The texts cover only their own length, so the old contents must be wiped first.
    scr_fill(make_cell(' ', kAttribute), in.top, in.left, in.bottom, in.right);
    const std::vector<std::string> lines = console_lines(last_lines(console.output, typed, rows), cols);
    // When there are more lines than rows the oldest are skipped; fewer lines start at the top of
    // the area.
    const int first = static_cast<int>(lines.size()) > rows ? static_cast<int>(lines.size()) - rows : 0;
    for (int i = first; i < static_cast<int>(lines.size()); ++i)
        put_text(in.top + i - first, in.left, kAttribute, lines[i]);
    if (!show_cursor) return;
    // The cursor after the typed text: at the end of the last line.
    const int row = in.top + static_cast<int>(lines.size()) - 1 - first;
    const int col = in.left + static_cast<int>(lines.back().size());
    // A full last line would put the cursor one column past the area, so it is held at the right
    // edge.
    scr_move(row, col > in.right ? in.right : col);
    scr_show_cursor();
}

// The whole screen is kept: the status row changes under the area too.
ConsoleOverlay::ConsoleOverlay() : rows_(scr_rows()), cols_(scr_cols()), saved_(static_cast<size_t>(rows_ * cols_)) {
    scr_save(saved_.data(), 0, 0, rows_ - 1, cols_ - 1);
}

ConsoleOverlay::~ConsoleOverlay() {
    // Not every drawing shows the cursor, so it is hidden here only when the hide count says it is
    // not hidden already.
    if (scr_hide_count() <= 0) scr_hide_cursor();
    // A screen resized meanwhile is drawn anew by its owner.
    if (rows_ == scr_rows() && cols_ == scr_cols()) scr_restore(saved_.data(), 0, 0, rows_ - 1, cols_ - 1);
}

ConsoleArea console_input_area(const Rect& own_area) {
    if (!own_area.empty()) return {own_area.top, own_area.left, own_area.bottom, own_area.right, true};
    constexpr int kWidth = 76, kTop = 3, kBottom = 21;
    // On 80 columns this gives left = 2 and a right edge of 77. The bottom moves up on a screen
    // with a last row below 23.
    const int left = (scr_cols() - kWidth) / 2;
    const int bottom = std::min(kBottom, scr_last_row() - 2);
    return {kTop, left, bottom, left + kWidth - 1, true};
}

ConsoleArea console_screen_area() { return {0, 0, scr_last_row() - 1, scr_cols() - 1, false}; }

void console_draw_own_area(const Rect& own_area, const ModelConsole& console) {
    if (own_area.empty()) return;
    console_draw({own_area.top, own_area.left, own_area.bottom, own_area.right, true}, console, "", false);
}

namespace {

constexpr uint8_t kReturn = 0x0D;

// The CP866 byte a key types, or 0 for a key that types nothing.
uint8_t typed_byte(KeyCode k) {
    const uint8_t ch = k & 0xFF;
    // Enter has to be tested before the control characters are dropped, as its byte is one of
    // them.
    if (k == key::Enter) return kReturn;
    if (ch < 0x20 || ch == 0x7F) return 0;
    // E0h with a scan code is a grey key, not the letter "р".
    if (ch == 0xE0 && (k & 0xFF00) != 0) return 0;
    return ch;
}

}  // namespace

ConsoleInput console_read_input(ModelConsole& console, const ConsoleWanted& want, const ConsoleArea& area,
                                std::string& line) {
    static const std::string help =
        cp866::from_utf8(" Ввод для программы: Enter - конец строки, Backspace - стереть, Esc - останов.");
    // The count is read before the first drawing, so a size change during the drawing is noticed
    // at the wait too.
    const unsigned size_then = scr_size_changes();
    ConsoleOverlay overlay;
    put_editor_help(help);
    for (;;) {
        console_draw(area, console, line, true);
        // A wait that ends without a key means a resize only if the count has moved; otherwise the
        // loop goes on to read the key.
        if (!kbd_wait(-1) && scr_size_changes() != size_then) return ConsoleInput::resized;
        const KeyCode k = kbd_read();
        if (k == key::Esc) return ConsoleInput::stopped;
        if (want.line && k == key::Backspace) {
            if (!line.empty()) line.pop_back();
            continue;
        }
        const uint8_t b = typed_byte(k);
        if (b == 0) continue;
        // For a single character Enter is accepted too and gives 0Dh.
        if (!want.line) {
            console.input.push_back(static_cast<char>(b));
            line.clear();
            return ConsoleInput::given;
        }
        if (b == kReturn) {
            console.input += line;
            console.input.push_back(static_cast<char>(kReturn));
            line.clear();
            return ConsoleInput::given;
        }
        // Characters beyond want.length are dropped, but Enter and Backspace still work. With
        // length 2, the keys A, B, C and Enter give "AB" and 0Dh; the 0Dh is not counted in the
        // length.
        if (static_cast<int>(line.size()) < want.length) line.push_back(static_cast<char>(b));
    }
}

bool console_read_input(ModelConsole& console, const ConsoleWanted& want, const ConsoleArea& area) {
    std::string line;
    ConsoleInput got;
    // line is kept from one round to the next, so a resize loses nothing typed; the area stays the
    // one passed in.
    while ((got = console_read_input(console, want, area, line)) == ConsoleInput::resized) {}
    return got == ConsoleInput::given;
}

void console_show_full_screen(const ModelConsole& console) {
    static const std::string help = cp866::from_utf8(" Консоль программы.    Любая клавиша - назад к отладчику.");
    // It must be made before the drawing, because its constructor saves the screen that is put
    // back after the key.
    ConsoleOverlay overlay;
    console_draw(console_screen_area(), console, "", false);
    put_editor_help(help);
    kbd_read();
}
