// The end of the pass: every recorded label use and pending value filled in
// from the label table, and the labels never used warned about.
#pragma once

#include "asm/messages.h"

struct label_table;
class program_image;

// Stops at the first name without a value, a division by zero or a byte
// out of range: 1, or 0 after the message.
int resolve_label_uses(label_table& labels, program_image& program, const message_sink& out);
