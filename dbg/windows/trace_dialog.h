// The trace options dialog: four switches choosing which windows an animated
// trace refreshes, the delay between traced instructions (0 … 35), and the
// clock rate of the real-time run (PgUp/PgDn, whatever has the focus).
#pragma once

#include <cstdint>

#include "dbg/machine/trace_options.h"
#include "tui/disposal.h"
#include "tui/window.h"

struct TraceOptionsDialog {
    FramedWindow window;
    TraceOptions* options = nullptr;  // the values edited, stored on confirmation
    uint16_t focus = 0;               // 0-3 check boxes, 4 delay bar, 5 Ok, 6 Cansel
    uint8_t focused_attribute = 0x0F;
    uint8_t normal_attribute = 0x17;
    // Copies of show_ports, show_memory, show_registers,
    // show_current_instruction and trace_delay, in that order.
    uint16_t values[5] = {};
    uint8_t check_text[4][40] = {};  // CP866, NUL-terminated; [1] is the mark
    uint8_t bar[kTraceDelayMax] = {};
    uint16_t real_time_khz = kRealTimeDefaultKhz;  // the real-time run's rate, PgUp/PgDn
};

// The rates PgUp and PgDn step through, in kHz.
constexpr uint16_t kRealTimeRates[] = {1, 10, 50, 100, 250, 500, 1000, 2000, 2500, 3000, 4000, 8000};

// Makes the dialog (in `existing`, or a new one), copies `options` in and
// draws it. Gives back nullptr when no memory is left.
TraceOptionsDialog* trace_dialog_create(TraceOptions& options, TraceOptionsDialog* existing = nullptr);
// Handles keys until Enter or Esc; stores the five values into the options on
// confirmation. Gives back true when the values were stored.
bool trace_dialog_run(TraceOptionsDialog* d);
// Closes the window (restoring the screen); releases the dialog with
// Disposal::delete_object.
void trace_dialog_destroy(TraceOptionsDialog* d, Disposal disposal);
