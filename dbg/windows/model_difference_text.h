// The status row's line when the kit's model did what the chip would not.
#pragma once

#include <string>

#include "dbg/machine/model_difference.h"

// UTF-8; empty when there is no difference.
std::string model_difference_text(const ModelDifference& d);
