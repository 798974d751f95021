/*
 * Gathers characters into a word until a separator or a mark ends it, and gives out one token per
 * call. A mark that ends a word is put back and becomes the next token, so no state has to
 * remember it. Quoted strings go to a buffer of their own and leave the last word untouched. The
 * end of the source, or a word that is too long, sets a flag after which each call gives
 * token_end.
 */
#include "asm/scanner.h"

#include "asm/messages.h"

scanner::scanner(const char* name, int capacity, FILE* out) : buf(name, capacity, out) { word_[0] = 0; }

bool scanner::is_separator(int c) {
    return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
             c == ';');
}

bool scanner::is_operator_mark(int c) {
    switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '(':
    case ')':
    case ',':
    case '$': return true;
    default: return false;
    }
}

// After the opening quote: the text up to the closing one, on one line.
int scanner::read_string() {
    string_.clear();
    for (;;) {
        int c = getc();
        if (at_end() || c == '\r' || c == '\n') {
            // The line end is put back, so the line count still stands on the string's own line
            // when the caller reports it.
            if (!at_end()) unget();
            return token_open_string;
        }
        if (c == '\'') {
            // One character of lookahead tells a doubled quote from the closing one: 'it''s' gives
            // it's.
            int next = getc();
            if (!at_end() && next == '\'') {
                string_ += '\'';
                continue;
            }
            if (!at_end()) unget();
            return token_string;
        }
        if (string_.size() == size_t(max_word_length)) {
            say<msg::word_too_long>(out_, line());
            too_long_ = true;
            finished_ = true;
            return token_end;
        }
        string_ += char(c);
    }
}

int scanner::next_token() {
    if (finished_) return token_end;
    for (;;) {
        int c = getc();
        if (at_end()) {
            // The pending word goes out first, even when it is empty: an empty source gives one
            // token_word without text, and only the next call gives token_end.
            word_[length_] = 0;
            text_length_ = length_;
            length_ = 0;
            finished_ = true;
            return token_word;
        }
        if (!is_separator(c)) {
            if (c == ':' || c == ';') {
                if (length_ == 0) {
                    code_ = c == ':' ? token_colon : token_semicolon;
                    return code_;
                }
                unget();  // the mark comes next time
            } else if (length_ == max_word_length) {
                say<msg::word_too_long>(out_, line());
                too_long_ = true;
                finished_ = true;
                return token_end;
            } else {
                word_[length_++] = char(c);
                continue;
            }
        } else if (c == '\'' || is_operator_mark(c)) {
            // With no word pending the mark itself is the token, so '+' comes back as 43.
            if (length_ == 0) return c == '\'' ? read_string() : c;
            unget();  // the mark comes next time
        } else if (length_ == 0) {
            continue;
        } else if (c == '\r' || c == '\n') {
            unget();  // the word keeps its line; the line end is read again
        }
        word_[length_] = 0;
        // The length is copied before the reset, so token_text still gives this word after later
        // marks.
        text_length_ = length_;
        length_ = 0;
        return token_word;
    }
}
