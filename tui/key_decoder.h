// Terminal input to KeyCode. The decoder reads input events (characters, and
// key codes that curses has already recognised) from a source and gives the
// PC keyboard code of one key. Escape sequences that curses did not recognise
// are parsed here; an unknown sequence is swallowed whole.
#pragma once

#include <string_view>
#include <unordered_map>

#include "tui/keys.h"

// An input event: a Unicode character, or a curses key code with this flag.
constexpr int kCursesKey = 0x1000000;

class KeyInputSource {
public:
    virtual ~KeyInputSource() = default;
    // The next event, waiting up to timeout_ms; false when none came.
    virtual bool next(int& input, int timeout_ms) = 0;
};

class KeyDecoder {
public:
    // How long to wait for the rest of a sequence after ESC.
    int follow_ms = 10;
    // Curses key codes found at run time (extended keys, define_key codes).
    std::unordered_map<int, KeyCode> extra_keys;

    // The key that begins with `first`, reading more from src as needed;
    // 0 when the input makes no key (an unknown sequence, a lone stray byte).
    KeyCode decode(int first, KeyInputSource& src);
    // An event read ahead and given back, to start the next key.
    bool has_pending() const { return pending_ >= 0; }
    int take_pending();

private:
    KeyCode after_escape(KeyInputSource& src);
    KeyCode control_sequence(KeyInputSource& src);
    KeyCode single_shift(KeyInputSource& src);
    int pending_ = -1;
};

// The KeyCode of one curses key code (KEY_F(8), KEY_UP, ...), 0 if unknown.
KeyCode key_from_curses(int code);
// The KeyCode of a character typed on the keyboard (Unicode), 0 if none.
KeyCode key_from_char(char32_t ch);
// Decodes a whole byte string (as a terminal would send it) on its own.
// 0 unless the bytes make exactly one key.
KeyCode decode_bytes(std::string_view bytes);
