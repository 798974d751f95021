#include "asm/messages.h"

#include <string>

#include "base/cp866.h"
#include "base/printable_name.h"

namespace {

// The text of id with its arguments set in place, UTF-8. The texts are
// UTF-8 that code page 866 holds (the catalogue's test checks it), so they
// go out as they are; only the CP866 words are converted.
std::string formatted(msg id, const message_arg* args, size_t count) {
    std::string_view text = message_texts[size_t(id)];
    std::string shown;
    size_t next = 0;
    size_t run = 0;  // start of the literal run being read
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) continue;
        shown.append(text.substr(run, i - run));
        char directive = text[++i];
        run = i + 1;
        if (directive == '%') {
            shown += '%';
            continue;
        }
        if (next == count) continue;
        const message_arg& a = args[next++];
        if (a.kind == message_arg::number) {
            shown += std::to_string(a.value);
        } else if (a.kind == message_arg::word) {
            shown += cp866::to_utf8(a.text);
        } else {
            shown += printable_name(a.text);
        }
    }
    shown.append(text.substr(run));
    return shown;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// The heading line without its "... в строке N 12" part; what follows the
// number on that line (as in "error in line 3 :  строка ...") is kept.
std::string_view after_heading(std::string_view line) {
    size_t digit = line.find_first_of("0123456789");
    if (digit == std::string_view::npos) return {};
    line.remove_prefix(digit);
    while (!line.empty() && line.front() >= '0' && line.front() <= '9') line.remove_prefix(1);
    line = trimmed(line);
    if (!line.empty() && line.front() == ':') line.remove_prefix(1);
    return trimmed(line);
}

}  // namespace

std::string gnu_diagnostic(std::string_view source, source_pos at, std::string_view text) {
    std::string_view body = text;
    while (!body.empty() && body.front() == '\n') body.remove_prefix(1);
    const char* kind = nullptr;
    if (starts_with(body, "Ошибка в строке") || starts_with(body, "error in line")) kind = "ошибка";
    else if (starts_with(body, "Предупреждение к строке")) kind = "предупреждение";
    if (!kind) return {};
    std::string joined;
    bool heading = true;
    while (!body.empty()) {
        size_t lf = body.find('\n');
        std::string_view line = body.substr(0, lf);
        body = lf == std::string_view::npos ? std::string_view() : body.substr(lf + 1);
        if (heading) {
            line = after_heading(line);
            heading = false;
        }
        line = trimmed(line);
        if (line.empty()) continue;
        if (!joined.empty()) joined += "; ";
        joined += line;
    }
    std::string s = printable_name(source);
    s += ':' + std::to_string(at.line) + ':' + std::to_string(at.column > 0 ? at.column : 1) + ": " + kind + ": ";
    s += joined;
    s += '\n';
    return s;
}

void print_message(FILE* out, msg id, const message_arg* args, size_t count) {
    std::string shown = formatted(id, args, count);
    std::fwrite(shown.data(), 1, shown.size(), out);
}

void print_message(const message_sink& sink, msg id, const message_arg* args, size_t count) {
    std::string shown = formatted(id, args, count);
    std::fwrite(shown.data(), 1, shown.size(), sink.out);
    if (!sink.gnu || count == 0 || !args[0].positioned) return;
    std::string line = gnu_diagnostic(sink.source, {args[0].value, args[0].column}, shown);
    if (!line.empty()) std::fwrite(line.data(), 1, line.size(), sink.gnu);
}
