// Standard output of a batch run and what it keeps: the program's console
// text and the trace lines.
//
// Shown as text, the console goes to the stream as UTF-8 (decoded from
// CP866) with control characters other than CR, LF and TAB as \ooo; shown
// raw, as the program's bytes; kept, it goes nowhere but into console().
// Trace lines are written on lines of their own when the console is shown,
// and kept otherwise. Both kept texts are capped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dbg/machine/console_output.h"

enum class ConsoleShown : uint8_t { text, raw, kept };

constexpr size_t kConsoleKeptMax = size_t{1} << 20;  // bytes of UTF-8
constexpr size_t kTraceKeptMax = 100000;             // lines

class BatchOutput final : public ConsoleOutput {
public:
    // stream may be null when shown is kept.
    BatchOutput(std::FILE* stream, ConsoleShown shown) : stream_(stream), shown_(shown) {}

    void write(const uint8_t* bytes, size_t n) override;
    using ConsoleOutput::write;

    // One trace line without its line end.
    void trace_line(std::string_view line);

    // Text for the stream after the run: a line of its own first.
    void report(std::string_view text);
    // False when a write or the flush failed (a full disk, a closed pipe).
    bool flush();

    // The console as UTF-8 decoded from CP866, control bytes as written.
    const std::string& console() const { return console_; }
    bool console_truncated() const { return console_truncated_; }
    const std::vector<std::string>& trace() const { return trace_; }
    bool trace_truncated() const { return trace_truncated_; }

private:
    void emit(std::string_view bytes);
    void start_line() {
        if (last_ != '\n') emit("\n");
    }

    std::FILE* stream_;
    ConsoleShown shown_;
    char last_ = '\n';
    bool failed_ = false;
    std::string console_;
    bool console_truncated_ = false;
    std::vector<std::string> trace_;
    bool trace_truncated_ = false;
};

// Console bytes (CP866) for a terminal: UTF-8, each control byte but CR, LF
// and TAB as \ooo.
std::string console_terminal_text(std::string_view cp866);
