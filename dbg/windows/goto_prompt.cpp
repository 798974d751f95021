/*
 * Turns one typed field into an address for its callers. The prompt box collects the text, the
 * resolver tries it as a label and then as hexadecimal, and the answer keeps the text so that a
 * failed look-up can be quoted in the status line.
 */
#include "dbg/windows/goto_prompt.h"

#include "base/cp866.h"
#include "dbg/windows/symbol_text.h"
#include "dbg/windows/value_box.h"
#include "dbg/windows/window_text.h"
#include "tui/line_editor.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

constexpr int kFieldLength = 20;
constexpr int kTop = 9, kLeft = 22, kBottom = 12, kRight = 58;

}  // namespace

std::optional<uint16_t> resolve_label_or_address(const SymbolTable& symbols, std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Labels are tried first, so a program label named ADD is reached by name and not read as
    // 0ADDh.
    if (const Symbol* label = label_named(symbols, text)) return label->value;
    return parse_hex_field(text);
}

GotoAnswer ask_goto(const SymbolTable& symbols) {
    static const std::string prompt = cp866::from_utf8("Метка или адрес (hex):");
    char field[kFieldLength + 1] = {};
    scr_show_cursor();
    Cell* saved = box_open(frames::single, 0x17, kTop, kLeft, kBottom, kRight);
    put_text(kTop + 1, kLeft + 8, 0x17, prompt);
    line_edit(field, kFieldLength, kLeft + 8, kTop + 2, kFieldLength + 1, 0x07, accept_printable);
    box_close(saved, kTop, kLeft, kBottom, kRight);
    scr_hide_cursor();
    GotoAnswer answer;
    answer.text = field;
    while (!answer.text.empty() && answer.text.back() == ' ') answer.text.pop_back();
    answer.given = !answer.text.empty();
    if (answer.given) answer.address = resolve_label_or_address(symbols, answer.text);
    return answer;
}

std::string goto_unknown_message(std::string_view text) {
    std::string shown;
    // The cast matters where char is signed: CP866 Cyrillic letters are 80h and above and would
    // otherwise compare below 20h and turn into question marks.
    for (char c : text) shown.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    return " Нет такой метки, и это не адрес: " + cp866::to_utf8(shown);
}
