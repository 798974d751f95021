// What an animated trace redraws after each instruction and how long it
// pauses, the five values the saved state keeps, in its order; and the
// clock rate of the real-time run.
#pragma once

#include <cstdint>

// The trace delay runs from 0 to 35; a stored value outside that (a word
// read as signed below 0 or above 35) is taken as 20.
constexpr int kTraceDelayMax = 35;
constexpr int kTraceDelayDefault = 20;
constexpr uint16_t trace_delay_in_range(uint16_t delay) {
    const auto d = static_cast<int16_t>(delay);
    return d < 0 || d > kTraceDelayMax ? kTraceDelayDefault : delay;
}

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
