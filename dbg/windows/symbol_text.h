// Labels as the screen shows and takes them: CP866 text, typed at a prompt.
#pragma once

#include <string>
#include <string_view>

#include "dbg/machine/symbol_file.h"

// The label of that name: the exact spelling first, then ignoring the case
// of ASCII letters; null when there is none. name is in the screen's form
// (symbol_screen_text), as typed at a prompt.
const Symbol* label_named(const SymbolTable& table, std::string_view name);

// A name as the screen shows it, in CP866: UTF-8 converted, a character
// CP866 lacks as '?'; a name that is not UTF-8 is taken as CP866 already.
std::string symbol_screen_text(std::string_view name);
