// The go-to prompt of the code window and the memory editor: a label or an
// address, typed in one field. A name is a label when the program has a
// label of that name, otherwise a hexadecimal value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dbg/machine/symbol_file.h"

// The address a typed text (CP866, trailing blanks ignored) names, or nothing.
std::optional<uint16_t> resolve_label_or_address(const SymbolTable& symbols, std::string_view text);

struct GotoAnswer {
    bool given = false;               // false after Esc or an empty field
    std::optional<uint16_t> address;  // the place, when the text named one
    std::string text;                 // what was typed, CP866
};

// The prompt box; the line editor takes any printable character meanwhile.
GotoAnswer ask_goto(const SymbolTable& symbols);

// The status-row line for a text that names nothing (UTF-8, the text made
// harmless).
std::string goto_unknown_message(std::string_view text);
