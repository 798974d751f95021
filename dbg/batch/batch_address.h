// Addresses of a batch run as the user writes them: a hexadecimal number
// (trailing h optional), a label or EQU name of NAME.sym in any letter case,
// or either with +hex or -hex after it (wrapping at 64 KiB). A name wins
// over a hexadecimal reading of the same letters ("add" is the label, not
// ADDh, when NAME.sym has one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbg/machine/symbol_file.h"

// The value of text; false with a Russian message (after "OPTION: ") when
// it is neither a known name nor a number up to FFFFh.
bool resolve_address(std::string_view option, std::string_view text, const SymbolTable& symbols, uint16_t& value,
                     std::string& error);

// A hexadecimal value up to limit, optional trailing h; false when empty,
// not hex or above limit.
bool parse_hex_value(std::string_view text, uint32_t limit, uint16_t& value);

// «text» with its control characters made harmless, for messages.
std::string quoted_text(std::string_view text);
