// Cuts the source characters into words and the marks ':' and ';'.
#pragma once

#include <string>
#include <string_view>

#include "asm/buf.h"

constexpr int token_word = 0;
constexpr int token_colon = 222;
constexpr int token_semicolon = 223;
constexpr int token_string = 224;       // '...' or "..." (raw bytes in string_text)
constexpr int token_open_string = 225;  // a string not closed on its line
constexpr int token_end = -1;
// The marks of expressions and lists come back as their own character:
// + - * / ( ) , $

// Longest word or string, in characters (one blank each side in 256 bytes
// was the classifier's room).
constexpr int max_word_length = 253;

class scanner : public buf {
public:
    scanner(const char* name, int capacity, message_sink out);
    scanner(const char* name, int capacity, FILE* out) : scanner(name, capacity, message_sink{out}) {}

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
    // Column of the first character of the last token.
    long long token_column() const { return token_column_; }
    // The bytes between the quotes of the last string, a doubled quote read
    // as one.
    const std::string& string_text() const { return string_; }
    // The quote the last string opened with: ' or ".
    char string_quote() const { return quote_; }
    bool word_too_long() const { return too_long_; }

private:
    int read_string(int quote);

    std::string string_;
    char quote_ = '\'';
    char word_[512];
    int length_ = 0;
    int text_length_ = 0;
    int code_ = 0;
    long long token_column_ = 0;
    bool finished_ = false;
    bool too_long_ = false;
};
