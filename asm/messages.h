// Console messages of the assembler: every text lives in the catalogue
// (asm/message_catalogue.def) under an id and is printed by id:
//     say<msg::unknown_command>(out, at, name);
// Texts are UTF-8 literals, formatted as CP866 and printed as UTF-8; the
// arguments' kinds and count are checked against the text when compiled.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "asm/line_number.h"

enum class msg : unsigned char {
#define MESSAGE(id, text) id,
#include "asm/message_catalogue.def"
#undef MESSAGE
};

inline constexpr const char* message_texts[] = {
#define MESSAGE(id, text) text,
#include "asm/message_catalogue.def"
#undef MESSAGE
};
inline constexpr size_t message_count = std::size(message_texts);

// A file name as the user typed it: printed byte for byte, not converted,
// except that control characters and bytes that are not UTF-8 are shown
// as \ooo.
struct file_name {
    std::string_view bytes;
};

// Where a message points in the source: its line (printed as %d) and the
// column of the item, in characters from 1 (0 when none is known).
struct source_pos {
    line_number line;
    long long column;
};

// Where the messages of one run go: the console text to out and, when gnu
// is set, each error and warning of the source also as one line
// "NAME:LINE:COLUMN: ошибка: text" for editors.
struct message_sink {
    FILE* out;
    FILE* gnu = nullptr;
    std::string source = {};  // the source name as given
};

// One argument of a message: a number (%d), a source position (%d, its
// line), a CP866 word (%s) such as a source word, or a file name (%s).
struct message_arg {
    enum kind_t : unsigned char { number, word, name };

    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    message_arg(T n) : kind(number), value(static_cast<long long>(n)) {}
    message_arg(source_pos p) : kind(number), value(p.line), column(p.column), positioned(true) {}
    message_arg(std::string_view w) : kind(word), text(w) {}
    message_arg(const char* w) : kind(word), text(w) {}
    message_arg(file_name n) : kind(name), text(n.bytes) {}

    kind_t kind;
    long long value = 0;
    std::string_view text;
    long long column = 0;
    bool positioned = false;
};

// Prints the text of id with its arguments (in directive order) to out.
void print_message(FILE* out, msg id, const message_arg* args, size_t count);
// The same, and, when the sink asks for it and the first argument is a
// source position, the editors' line on sink.gnu.
void print_message(const message_sink& sink, msg id, const message_arg* args, size_t count);
// The editors' form of a console text: "NAME:LINE:COLUMN: ошибка: text",
// the heading with the line number left out and the text's lines joined
// with "; "; empty for a text that is no error or warning.
std::string gnu_diagnostic(std::string_view source, source_pos at, std::string_view console_text);

namespace message_check {

// The directive letters of a text in order, e.g. "dsd".
struct letters {
    char at[8] = {};
    int count = 0;
};

consteval letters of_text(const char* t) {
    letters l;
    for (; *t; ++t) {
        if (*t != '%') continue;
        ++t;
        if (*t == '%') continue;
        if ((*t != 'd' && *t != 's') || l.count == 8) throw "a text takes %d, %s and %% only";
        l.at[l.count++] = *t;
    }
    return l;
}

template <class... A>
consteval letters of_args() {
    letters l;
    ((l.at[l.count++] = std::is_integral_v<std::decay_t<A>> || std::is_same_v<std::decay_t<A>, source_pos> ? 'd' : 's'),
     ...);
    return l;
}

consteval bool same(const letters& a, const letters& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i)
        if (a.at[i] != b.at[i]) return false;
    return true;
}

}  // namespace message_check

// Prints message id with its arguments: numbers for %d, words or file
// names for %s.
template <msg id, class Out, class... A>
void say(const Out& out, const A&... args) {
    static_assert(
        message_check::same(message_check::of_text(message_texts[size_t(id)]), message_check::of_args<A...>()),
        "the arguments do not match the message's %d and %s");
    const message_arg list[sizeof...(A) + 1] = {message_arg(args)..., message_arg(0)};
    print_message(out, id, list, sizeof...(A));
}
