// What a window drawn against the model's change snapshot does afterwards:
// take a new one, so that the next step shows only its own changes bright,
// or keep the old one, so that a redraw forgets nothing that changed.
#pragma once

#include <cstdint>

enum class Snapshot : uint8_t { keep, take };
