// A source file's text as the screen shows it: the encoding recognised (UTF-8,
// with or without BOM, else CP866 or CP1251 by which code page's letters the
// bytes are), cut into lines at LF, CR LF or CR, each line in CP866 with tabs
// expanded to every eighth column and control characters shown as '?'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_encoding.h"

// The lines in CP866 (a last line without its line end counts; an empty file
// has none).
std::vector<std::string> source_screen_lines(std::string_view bytes);

// True when the line's statement is DB, DW or DS (after any labels), in any
// letter case: its bytes are data, not instructions.
bool is_data_line(std::string_view cp866_line);
