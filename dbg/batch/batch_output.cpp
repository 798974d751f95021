/*
 * Sends the console bytes and trace lines of a run to the stream and keeps capped text in memory.
 * What goes to the stream passes through emit, which remembers the last byte and any write
 * failure: start_line uses the byte to begin on a new line, and flush reports the failure at the
 * end.
 */
#include "dbg/batch/batch_output.h"

#include "base/cp866.h"

namespace {

bool shown_as_is(unsigned char b) { return b == '\r' || b == '\n' || b == '\t'; }

}  // namespace

std::string console_terminal_text(std::string_view cp866) {
    std::string out;
    out.reserve(cp866.size() * 2);
    for (char c : cp866) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && !shown_as_is(b)) || b == 0x7F) {
            // The octal digits come from bits 7-6, 5-3 and 2-0: 1Bh gives 0, 3 and 3 and is shown
            // as \033.
            out += '\\';
            out += static_cast<char>('0' + (b >> 6));
            out += static_cast<char>('0' + (b >> 3 & 7));
            out += static_cast<char>('0' + (b & 7));
        } else if (b < 0x80) {
            out += c;
        } else {
            out += cp866::encode_utf8(cp866::glyph(b));
        }
    }
    return out;
}

void BatchOutput::write(const uint8_t* bytes, size_t n) {
    if (n == 0) return;
    const std::string_view raw(reinterpret_cast<const char*>(bytes), n);
    // After the first cut nothing more is added, even if it would fit, so the kept text is an
    // unbroken beginning of the output.
    if (!console_truncated_) {
        const std::string text = cp866::to_utf8(raw);
        if (console_.size() + text.size() <= kConsoleKeptMax) {
            console_ += text;
        } else {
            // Cut at a character: a UTF-8 character never starts with 10xxxxxx.
            size_t room = kConsoleKeptMax - console_.size();
            while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
            console_.append(text, 0, room);
            console_truncated_ = true;
        }
    }
    if (shown_ == ConsoleShown::text) emit(console_terminal_text(raw));
    else if (shown_ == ConsoleShown::raw) emit(raw);
}

void BatchOutput::trace_line(std::string_view line) {
    if (shown_ != ConsoleShown::kept) {
        start_line();
        emit(line);
        emit("\n");
        return;
    }
    if (trace_.size() < kTraceKeptMax) trace_.emplace_back(line);
    else trace_truncated_ = true;
}

void BatchOutput::report(std::string_view text) {
    start_line();
    emit(text);
}

void BatchOutput::emit(std::string_view bytes) {
    if (bytes.empty() || !stream_) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) failed_ = true;
    last_ = bytes.back();
}

// An earlier failed write counts even when this flush succeeds.
bool BatchOutput::flush() { return !stream_ || (std::fflush(stream_) == 0 && !failed_); }
