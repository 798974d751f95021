// Cuts the source characters into words and the marks ':' and ';'.
#pragma once

#include <string>
#include <string_view>

#include "asm/buf.h"

constexpr int token_word = 0;
constexpr int token_colon = 222;
constexpr int token_semicolon = 223;
constexpr int token_string = 224;       // '...' (raw bytes in string_text)
constexpr int token_open_string = 225;  // a string not closed on its line
constexpr int token_end = -1;
// The marks of expressions and lists come back as their own character:
// + - * / ( ) , $

// Longest word the classifier can take (one blank each side in 256 bytes).
constexpr int max_word_length = 253;

class scanner : public buf {
public:
    scanner(const char* name, int capacity, FILE* out);

    // False for digits, letters, '_', ':' and ';'; true for everything else.
    static bool is_separator(int c);
    // + - * / ( ) , and $: marks of their own, though is_separator holds.
    static bool is_operator_mark(int c);
    // token_word (text in token_text), token_colon, token_semicolon, or
    // token_end once the end has been delivered. A word over max_word_length
    // prints its message, sets word_too_long and ends the source.
    int next_token();
    // The last word read (still the same after a mark).
    std::string_view token_text() const { return {word_, size_t(text_length_)}; }
    // Lets the classifier fold the word to lower case in place.
    char* word_data() { return word_; }
    // The bytes between the quotes of the last string, '' read as one quote.
    const std::string& string_text() const { return string_; }
    bool word_too_long() const { return too_long_; }

private:
    int read_string();

    std::string string_;
    char word_[512];
    int length_ = 0;
    int text_length_ = 0;
    int code_ = 0;
    bool finished_ = false;
    bool too_long_ = false;
};
