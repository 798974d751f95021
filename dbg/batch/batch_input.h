// The console input of a batch run: --input FILE, --input - (standard input,
// read only when asked for) or --input-text TEXT, as CP866 bytes.
#pragma once

#include <string>

#include "dbg/batch/batch_options.h"

constexpr size_t kConsoleInputMax = 16u << 20;

// The whole input of source; false with a Russian message.
bool read_console_input(const InputSource& source, std::string& bytes, std::string& error);
