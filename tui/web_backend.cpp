/*
 * Keeps a copy of the last presented screen for the page to read and a queue of keys for the
 * program to take. Waiting for a key alternates between checking the queue and calling the host's
 * hook, during which keys can be pushed.
 */
#include "tui/web_backend.h"

#include <algorithm>

#include "base/cp866.h"
#include "tui/host.h"

bool WebBackend::open() {
    open_ = true;
    keys_.clear();
    return true;
}

void WebBackend::close() {
    open_ = false;
    if (hooks_.presented) hooks_.presented();
}

void WebBackend::present(const Cell* cells, ScreenSize size, int row, int col, bool visible) {
    // Rows are copied one by one because the source stride is size.cols; a smaller screen leaves
    // the remaining cells as they were.
    for (int r = 0; r < std::min(size.rows, kScreenRows); ++r)
        std::copy_n(cells + r * size.cols, std::min(size.cols, kScreenCols), cells_ + r * kScreenCols);
    cursor_row_ = row;
    cursor_col_ = col;
    cursor_visible_ = visible;
    if (hooks_.presented) hooks_.presented();
}

bool WebBackend::wait_key(KeyCode& key, int timeout_ms) {
    const auto deadline = HostClock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (bool first = true;; first = false) {
        if (!keys_.empty()) {
            key = keys_.front();
            keys_.pop_front();
            return true;
        }
        if (!hooks_.await_key) return false;
        if (timeout_ms == 0) {
            // With no timeout the page gets one turn, then the queue is checked once more.
            if (!first) return false;
            hooks_.await_key(0);
            continue;
        }
        int left = -1;
        if (timeout_ms > 0) {
            const auto now = HostClock::now();
            if (now >= deadline) return false;
            // Rounded up: 0.4 ms cut to 0 would ask for a single turn instead of a wait.
            left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        }
        hooks_.await_key(left);
    }
}

std::string WebBackend::text() const {
    std::string out;
    out.reserve(kScreenRows * (kScreenCols * 3 + 1));
    for (int r = 0; r < kScreenRows; ++r) {
        if (r) out += '\n';
        for (int c = 0; c < kScreenCols; ++c) {
            const char32_t g = cp866::glyph(cell_char(cells_[r * kScreenCols + c]));
            out += cp866::encode_utf8(g ? g : U' ');
        }
    }
    return out;
}
