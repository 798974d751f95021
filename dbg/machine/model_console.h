// The CP/M console of the full-screen debugger: whether CALL 5 is served,
// what the program has written and what has been typed for it. The window
// draws `output`; the back trace cuts both back to a mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Output kept at most: a program that prints for ever in a full-speed run
// does not fill the host's memory; what comes after is not kept.
constexpr size_t kConsoleOutputMax = size_t{4} << 20;

struct ModelConsole {
    bool enabled = false;  // CALL 5 is the console; off, reaching 0005h stops
    std::string output;    // CP866 bytes as the program wrote them
    std::string input;     // CP866 bytes typed for the program; a line end is 0Dh
    size_t consumed = 0;   // bytes of input the program has read
};

// How far the console had come before a history entry.
struct ConsoleMark {
    size_t output = 0;
    size_t consumed = 0;
};

inline ConsoleMark console_mark(const ModelConsole& c) { return {c.output.size(), c.consumed}; }

// Back to a mark: later output goes, input read since is unread again.
inline void console_rewind(ModelConsole& c, const ConsoleMark& mark) {
    if (mark.output < c.output.size()) c.output.resize(mark.output);
    if (mark.consumed < c.consumed) c.consumed = mark.consumed;
}

// Output and input gone; enabled is kept.
inline void console_clear(ModelConsole& c) {
    c.output.clear();
    c.input.clear();
    c.consumed = 0;
}
