/*
 * Cuts the characters that buf delivers into tokens, looking one character ahead. A character that
 * ends a word but is a token itself goes back with unget, and the following call reads it. While a
 * word grows, length_ counts it; on delivery the count moves to text_length_ and length_ returns
 * to 0 for the next word. Once finished_ is set, next_token gives only token_end.
 */
#include "asm/scanner.h"

#include "asm/messages.h"

scanner::scanner(const char* name, int capacity, message_sink out) : buf(name, capacity, std::move(out)) {
    word_[0] = 0;
}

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
int scanner::read_string(int quote) {
    string_.clear();
    quote_ = char(quote);
    int characters = 0;
    const bool utf8 = encoding() == SourceEncoding::utf8;
    for (;;) {
        int c = getc();
        if (at_end() || c == '\r' || c == '\n') {
            if (!at_end()) unget();
            return token_open_string;
        }
        // A quote is the closing one only if no second follows: 'A''B' yields A'B, while 'A', puts
        // the comma back for the next token.
        if (c == quote) {
            int next = getc();
            if (!at_end() && next == quote) {
                string_ += char(quote);
                continue;
            }
            if (!at_end()) unget();
            return token_string;
        }
        // UTF-8 continuation bytes (80h to BFh) are stored but not counted, so a two-byte letter
        // takes one place of the limit.
        const bool continues = utf8 && (c & 0xC0) == 0x80;
        if (!continues && characters == max_word_length) {
            say<msg::word_too_long>(out_, source_pos{line(), column()});
            too_long_ = true;
            finished_ = true;
            return token_end;
        }
        if (!continues) ++characters;
        string_ += char(c);
    }
}

int scanner::next_token() {
    if (finished_) return token_end;
    for (;;) {
        int c = getc();
        if (at_end()) {
            // The end also delivers a word, empty if nothing was pending; token_end follows on the
            // next call.
            word_[length_] = 0;
            text_length_ = length_;
            length_ = 0;
            finished_ = true;
            return token_word;
        }
        if (!is_separator(c)) {
            if (c == ':' || c == ';') {
                // In LOOP: the mark is met with length_ at 4, so the word goes out first; the next
                // call finds length_ 0 and returns the colon.
                if (length_ == 0) {
                    token_column_ = column();
                    code_ = c == ':' ? token_colon : token_semicolon;
                    return code_;
                }
                unget();  // the mark comes next time
            } else if (length_ == max_word_length) {
                say<msg::word_too_long>(out_, source_pos{line(), token_column_});
                too_long_ = true;
                finished_ = true;
                return token_end;
            } else {
                if (length_ == 0) token_column_ = column();
                word_[length_++] = char(c);
                continue;
            }
        } else if (c == '\'' || c == '"' || is_operator_mark(c)) {
            if (length_ == 0) {
                token_column_ = column();
                return c == '\'' || c == '"' ? read_string(c) : c;
            }
            unget();  // the mark comes next time
        } else if (length_ == 0) {
            continue;
        } else if (c == '\r' || c == '\n') {
            unget();  // the word keeps its line; the line end is read again
        }
        word_[length_] = 0;
        text_length_ = length_;
        length_ = 0;
        return token_word;
    }
}
