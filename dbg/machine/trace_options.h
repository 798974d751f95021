// What an animated trace redraws after each instruction and how long it
// pauses, the five values the saved state keeps, in its order; and the
// clock rate of the real-time run.
#pragma once

#include <cstdint>

// The КР580ВМ80А's clock: 2 MHz.
constexpr uint16_t kRealTimeDefaultKhz = 2000;

struct TraceOptions {
    uint16_t show_ports = 1;
    uint16_t show_memory = 1;
    uint16_t show_registers = 1;
    uint16_t show_current_instruction = 1;
    uint16_t trace_delay = 18;  // see delay_hundredths
    uint16_t real_time_khz = kRealTimeDefaultKhz;
};
