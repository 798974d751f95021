// Just enough of a terminal to read back what curses draws for TERM=xterm:
// printable UTF-8 at the cursor with deferred wrap, cursor moves, erases,
// repeats, insert/delete of characters and lines, the scrolling region.
// Colours, modes and character sets are read past.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

// Keeps a grid of characters and a cursor, and updates both from a program's output one byte at a
// time. Bytes given to feed go through a small state machine: plain text ends in put, which stores
// a cell and moves the cursor, while escape sequences gather their parameters and act on their
// final byte. The state lasts between calls, so a sequence or a UTF-8 character may be split over
// two reads. Line feeds and line edits share the scrolling region, and row and text read the grid
// back without changing it.
class TerminalScreen {
public:
    TerminalScreen(int rows, int cols) : rows_(rows), cols_(cols), cells_(rows * cols, U' '), bottom_(rows - 1) {}

    void feed(const char* data, size_t n) {
        for (size_t i = 0; i < n; ++i) byte(static_cast<unsigned char>(data[i]));
    }
    // A row as text; characters beyond ASCII read as '?'.
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < cols_; ++c) {
            const char32_t ch = cells_[r * cols_ + c];
            s += ch < 0x80 ? static_cast<char>(ch) : '?';
        }
        return s;
    }
    // Each row ends in a newline and keeps its trailing blanks, so 25 rows of 80 give 25 * 81 =
    // 2025 characters, and a search finds a string only if it lies within one row.
    std::string text() const {
        std::string s;
        for (int r = 0; r < rows_; ++r) s += row(r) + "\n";
        return s;
    }
    bool row_blank(int r) const { return row(r).find_first_not_of(' ') == std::string::npos; }

private:
    enum class State { text, escape, csi, skip_one, string };

    void byte(unsigned char b) {
        switch (state_) {
        case State::text: return text_byte(b);
        case State::escape: return escape_byte(b);
        case State::csi: return csi_byte(b);
        // The byte after ESC ( or ESC # is an argument; dropped here, the B of ESC ( B does not
        // land on the screen.
        case State::skip_one: state_ = State::text; return;
        case State::string:  // OSC, DCS and the like: up to BEL or ESC \.
            if (b == 0x07) state_ = State::text;
            else if (b == 0x1B) state_ = State::escape;
            return;
        }
    }

    void text_byte(unsigned char b) {
        // A continuation byte counts only while a character is unfinished. For П, D0 leaves 10h
        // with one byte to come, and 9F makes 10h << 6 | 1Fh = 41Fh.
        if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
            utf8_ = utf8_ << 6 | (b & 0x3F);
            if (--utf8_left_ == 0) put(utf8_);
            return;
        }
        // Any other byte abandons an unfinished character, which is then never stored.
        utf8_left_ = 0;
        if (b >= 0xC0) {
            utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
            utf8_ = b & (0x3F >> utf8_left_);
            return;
        }
        if (b >= 0x20 && b != 0x7F) return put(b);
        switch (b) {
        case 0x1B: state_ = State::escape; return;
        case '\r':
            col_ = 0;
            wrap_ = false;
            return;
        case '\n':
        case 0x0B:
        case 0x0C: line_feed(); return;
        case '\b':
            if (col_ > 0) --col_;
            wrap_ = false;
            return;
        // Tab stops are every 8 columns: column 3 goes to 8, and column 75 would go to 80 but is
        // held at 79.
        case '\t': col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8); return;
        default: return;  // BEL, SO, SI
        }
    }

    void escape_byte(unsigned char b) {
        state_ = State::text;
        switch (b) {
        case '[':
            state_ = State::csi;
            // Starts with one zero parameter, so params_.back() and params_[0] exist even when the
            // sequence has no digits.
            params_.assign(1, 0);
            private_ = false;
            return;
        case ']':
        case 'P':
        case '_':
        case '^': state_ = State::string; return;
        case '(':
        case ')':
        case '*':
        case '+':
        case '#': state_ = State::skip_one; return;
        case '7': saved_row_ = row_, saved_col_ = col_; return;
        case '8': row_ = saved_row_, col_ = saved_col_, wrap_ = false; return;
        case 'D': line_feed(); return;
        case 'E':
            col_ = 0;
            line_feed();
            return;
        case 'M':
            if (row_ == top_) scroll(top_, -1);
            else if (row_ > 0) --row_;
            return;
        case 'c':
            clear(0, rows_ * cols_);
            row_ = col_ = 0;
            top_ = 0, bottom_ = rows_ - 1;
            return;
        default: return;  // = > and the like
        }
    }

    void csi_byte(unsigned char b) {
        if (b >= '0' && b <= '9') {
            params_.back() = params_.back() * 10 + (b - '0');
            return;
        }
        if (b == ';' || b == ':') return params_.push_back(0);
        if (b >= 0x3C && b <= 0x3F) {
            private_ = true;
            return;
        }
        if (b < 0x40) return;  // intermediate bytes
        state_ = State::text;
        if (private_) return;  // modes: the alternate screen starts blank anyway
        const int n = std::max(1, params_[0]);
        // A missing or zero parameter means 1 for moves and counts, but the erases K and J need
        // the 0 itself, so both readings are kept.
        const int p0 = params_[0];
        wrap_ = false;
        switch (b) {
        case 'H':
        // Positions count from 1 on the wire and from 0 here: parameters 5;10 put the cursor at
        // row 4, column 9.
        case 'f': row_ = clamp(n - 1, rows_), col_ = clamp(std::max(1, param(1)) - 1, cols_); return;
        case 'A': row_ = std::max(0, row_ - n); return;
        case 'B': row_ = std::min(rows_ - 1, row_ + n); return;
        case 'C': col_ = std::min(cols_ - 1, col_ + n); return;
        case 'D': col_ = std::max(0, col_ - n); return;
        case 'E': row_ = std::min(rows_ - 1, row_ + n), col_ = 0; return;
        case 'F': row_ = std::max(0, row_ - n), col_ = 0; return;
        case 'G':
        case '`': col_ = clamp(n - 1, cols_); return;
        case 'd': row_ = clamp(n - 1, rows_); return;
        case 'K': {
            const int at = row_ * cols_;
            if (p0 == 0) clear(at + col_, at + cols_);
            else if (p0 == 1) clear(at, at + col_ + 1);
            else clear(at, at + cols_);
            return;
        }
        case 'J': {
            const int at = row_ * cols_ + col_;
            if (p0 == 0) clear(at, rows_ * cols_);
            else if (p0 == 1) clear(0, at + 1);
            else clear(0, rows_ * cols_);
            return;
        }
        case 'X': clear(row_ * cols_ + col_, row_ * cols_ + std::min(cols_, col_ + n)); return;
        case 'b':
            for (int i = 0; i < n; ++i) put(last_);
            return;
        case '@':
        case 'P': {
            char32_t* line = &cells_[row_ * cols_];
            // Never reaches past the row's end. The copy directions matter because source and
            // target overlap: inserting runs from the right, deleting from the left. Deleting 3 at
            // column 10 of 80 moves 13..79 to 10..76 and blanks 77..79.
            const int k = std::min(n, cols_ - col_);
            if (b == '@') {
                for (int c = cols_ - 1; c >= col_ + k; --c) line[c] = line[c - k];
                for (int c = col_; c < col_ + k; ++c) line[c] = U' ';
            } else {
                for (int c = col_; c + k < cols_; ++c) line[c] = line[c + k];
                for (int c = cols_ - k; c < cols_; ++c) line[c] = U' ';
            }
            return;
        }
        case 'L':
        case 'M':
            if (row_ >= top_ && row_ <= bottom_)
                for (int i = 0; i < n; ++i) scroll(row_, b == 'L' ? -1 : 1);
            return;
        case 'S':
            for (int i = 0; i < n; ++i) scroll(top_, 1);
            return;
        case 'T':
            for (int i = 0; i < n; ++i) scroll(top_, -1);
            return;
        case 'r':
            top_ = clamp(n - 1, rows_);
            bottom_ = param(1) > 0 ? clamp(param(1) - 1, rows_) : rows_ - 1;
            row_ = col_ = 0;
            return;
        default: return;  // m (colours) and the rest
        }
    }

    int param(size_t i) const { return i < params_.size() ? params_[i] : 0; }
    static int clamp(int v, int limit) { return std::max(0, std::min(limit - 1, v)); }
    void clear(int from, int to) {
        for (int i = from; i < to; ++i) cells_[i] = U' ';
    }
    // Filling the last column leaves the cursor there and only sets wrap_; the next character does
    // the line feed. So the bottom right cell can be drawn without scrolling the screen.
    void put(char32_t ch) {
        if (wrap_) {
            col_ = 0;
            line_feed();
        }
        cells_[row_ * cols_ + col_] = ch;
        last_ = ch;
        if (col_ == cols_ - 1) wrap_ = true;
        else ++col_;
    }
    // Keeps the column. Only the region's bottom row scrolls; a cursor below the region moves down
    // and stops at the last row.
    void line_feed() {
        wrap_ = false;
        if (row_ == bottom_) scroll(top_, 1);
        else if (row_ < rows_ - 1) ++row_;
    }
    // Moves rows from..bottom_ up (by 1) or down (by -1), blanking the row freed.
    void scroll(int from, int by) {
        // Copies start at the row being overwritten, so each row is read before it is replaced.
        if (by > 0) {
            for (int r = from; r < bottom_; ++r) std::copy_n(&cells_[(r + 1) * cols_], cols_, &cells_[r * cols_]);
            clear(bottom_ * cols_, (bottom_ + 1) * cols_);
        } else {
            for (int r = bottom_; r > from; --r) std::copy_n(&cells_[(r - 1) * cols_], cols_, &cells_[r * cols_]);
            clear(from * cols_, (from + 1) * cols_);
        }
    }

    int rows_, cols_;
    std::vector<char32_t> cells_;
    int row_ = 0, col_ = 0, saved_row_ = 0, saved_col_ = 0;
    // First and last row of the scrolling region, both inclusive.
    int top_ = 0, bottom_;
    bool wrap_ = false;
    State state_ = State::text;
    std::vector<int> params_;
    bool private_ = false;
    char32_t utf8_ = 0, last_ = U' ';
    int utf8_left_ = 0;
};
