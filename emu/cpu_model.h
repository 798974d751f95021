// Which processor the simulator follows: the kit's own rules (the default),
// or the real КР580ВМ80А as the 8080 datasheet gives it.
#pragma once

#include <cstdint>

enum class CpuModel : uint8_t { kit = 0, exact = 1 };
