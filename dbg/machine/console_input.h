// Where the CP/M console's input functions take their characters from.
// A batch run feeds it a text given before the run; the full-screen
// debugger can feed it from the keyboard. Characters are CP866 bytes and a
// line end is 0Dh, as a terminal's Enter gives it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ConsoleInput {
public:
    virtual ~ConsoleInput() = default;
    // True when a character can be read at once; never waits.
    virtual bool ready() = 0;
    // The next character, or kEnd when the input is over (a keyboard source
    // may wait for a key instead).
    virtual int read() = 0;

    static constexpr int kEnd = -1;
};

// UTF-8 text as console input: each character stored as its CP866 byte (one
// outside CP866, or a byte that is not UTF-8, as '?'); LF, CR LF and CR each
// become one 0Dh.
std::string console_input_bytes(std::string_view utf8);

// A fixed text read from its start; at its end the input is over.
class TextConsoleInput final : public ConsoleInput {
public:
    // bytes as console_input_bytes gives them.
    explicit TextConsoleInput(std::string bytes) : bytes_(std::move(bytes)) {}
    bool ready() override { return at_ < bytes_.size(); }
    int read() override { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : kEnd; }

private:
    std::string bytes_;
    size_t at_ = 0;
};

// No input at all: every read is the end.
class NoConsoleInput final : public ConsoleInput {
public:
    bool ready() override { return false; }
    int read() override { return kEnd; }
};
