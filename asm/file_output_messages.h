// What an output of the assembler (every one but the listing) prints in an
// output set: "can't open" when it cannot be replaced, "can't write" when
// writing it failed, and its announcement created (none for std::nullopt).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "asm/messages.h"
#include "asm/output_set.h"

output_messages file_output_messages(const std::string& name, FILE* out, std::optional<msg> created);
