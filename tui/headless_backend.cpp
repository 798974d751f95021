/*
 * Stands in for a terminal: queued keys answer the reads, and presents are counted and, if wanted,
 * copied. A HeadlessScreen installs its backend before the screen is opened and withdraws it after
 * closing. The text helpers read the live screen or a recorded shot and turn its cells into UTF-8.
 */
#include "tui/headless_backend.h"

#include <cstdio>
#include <cstdlib>

#include "base/cp866.h"

void HeadlessBackend::type(std::string_view text) {
    for (unsigned char ch : text) keys_.push_back(key_for_char(ch));
}

void HeadlessBackend::present(const Cell* cells, ScreenSize size, int row, int col, bool visible) {
    ++presents;
    if (record_presents) {
        shown.emplace_back(cells, cells + size.rows * size.cols);
        shown.back().cols = size.cols;
    }
    cursor_row = row;
    cursor_col = col;
    cursor_visible = visible;
}

bool HeadlessBackend::wait_key(KeyCode& key, int timeout_ms) {
    // The hook runs before the count goes up and before the shot, so the first call gets 0 and
    // what it draws is in the recording.
    if (on_key_wait) on_key_wait(key_asks);
    ++key_asks;
    if (record_before_key) before_key.push_back(screen_shot());
    if (!keys_.empty()) {
        key = keys_.front();
        keys_.pop_front();
        return true;
    }
    // A poll that finds nothing is no exhausted read; only waiting reads count towards the limit.
    if (timeout_ms == 0) return false;
    if (++exhausted_reads > exhausted_limit) {
        std::fprintf(stderr, "headless backend: the key script ran out\n");
        std::abort();
    }
    key = exhausted_key;
    return true;
}

HeadlessScreen::HeadlessScreen(ScreenSize size) {
    backend_.screen_size = size;
    scr_close();
    scr_set_backend(&backend_);
    scr_open();
}

HeadlessScreen::~HeadlessScreen() {
    // backend_ dies with this object, so the screen layer must let go of it here, after closing.
    scr_close();
    scr_set_backend(nullptr);
}

std::string screen_text(int row, int first, int last) {
    if (last < 0) last = scr_cols() - 1;
    std::string out;
    for (int c = first; c <= last; ++c) out += cp866::encode_utf8(cp866::glyph(cell_char(scr_peek(row, c))));
    return out;
}

ScreenShot screen_shot() {
    ScreenShot s(static_cast<size_t>(scr_rows() * scr_cols()));
    s.cols = scr_cols();
    for (int r = 0; r < scr_rows(); ++r)
        for (int c = 0; c < scr_cols(); ++c) s[static_cast<size_t>(r * s.cols + c)] = scr_peek(r, c);
    return s;
}

std::string shot_text(const ScreenShot& s, int row, int first, int last) {
    if (last < 0) last = s.cols - 1;
    std::string out;
    for (int c = first; c <= last; ++c) out += cp866::encode_utf8(cp866::glyph(cell_char(shot_cell(s, row, c))));
    return out;
}

uint8_t screen_attr(int row, int col) { return cell_attr(scr_peek(row, col)); }
