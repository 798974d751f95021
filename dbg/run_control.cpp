#include "dbg/run_control.h"

#include <chrono>
#include <thread>

#include "dbg/code_window.h"
#include "dbg/debugger.h"
#include "dbg/memory_window.h"
#include "dbg/ports_window.h"
#include "dbg/register_window.h"
#include "dbg/status_line.h"
#include "dbg/model_run.h"
#include "tui/screen.h"

namespace {

const char* const kTraceNotice = " Режим трассировки программы ...    для останова нажмите что-нибудь...";
const char* const kRunNotice = " Режим быстрого выполнения программы ...    для останова нажмите что-нибудь...";

// The key test of every trace and run: a key waits (it is not read).
constexpr auto key_waiting = [] { return kbd_peek() != 0; };

void draw_registers(Debugger& d) {
    if (d.registers) register_window_draw(*d.registers, 1);
}
void draw_ports(Debugger& d) {
    if (d.ports) ports_window_draw(*d.ports, 1);
}
void refresh_memory(Debugger& d) {
    if (d.memory) memory_window_refresh(*d.memory, 1);
}
// After a step, trace or run, whatever the trace options hold.
void draw_machine_windows(Debugger& d) {
    draw_registers(d);
    draw_ports(d);
    refresh_memory(d);
}
void draw_code_from_top(Debugger& d) { debugger_draw_code(d, d.model.code.top_line); }

}  // namespace

uint16_t delay_hundredths(uint16_t d) {
    const uint16_t scaled = static_cast<uint16_t>(d * 100u);
    return static_cast<uint16_t>(scaled / 35u);
}

void wait_delay(uint16_t d) {
    // From the current hundredth of a second on the monotonic clock to the
    // one w hundredths later, asleep: keys are only looked at afterwards.
    using Hundredths = std::chrono::duration<int64_t, std::centi>;
    using Clock = std::chrono::steady_clock;
    const auto now = std::chrono::time_point_cast<Hundredths>(Clock::now());
    scr_flush();
    std::this_thread::sleep_until(now + Hundredths(delay_hundredths(d)));
}

void single_step(Debugger& d) {
    CodeWaitBox wait;
    model_step(d.model, &wait);
    draw_code_from_top(d);
    draw_machine_windows(d);
}

void animated_trace(Debugger& d) {
    status_line_notice(kTraceNotice);
    // After each instruction: the windows the trace options name, then the pause.
    const auto redraw = [&d] {
        const TraceOptions& t = d.model.trace;
        if (t.show_ports) draw_ports(d);
        if (t.show_memory) refresh_memory(d);
        if (t.show_registers) draw_registers(d);
        if (t.show_current_instruction) draw_code_from_top(d);
        if (t.trace_delay) wait_delay(t.trace_delay);
    };
    CodeWaitBox wait;
    model_trace(d.model, key_waiting, redraw, &wait);
    draw_code_from_top(d);
    draw_machine_windows(d);
}

void full_speed_run(Debugger& d) {
    status_line_notice(kRunNotice);
    scr_flush();
    // The run asks the terminal for a key only every few milliseconds; PC and
    // the breakpoints are tested after every instruction.
    model_run(d.model, key_waiting);
    draw_code_from_top(d);
    draw_machine_windows(d);
}

void reset_cycle_counter(Debugger& d) {
    d.model.state.cycle_count = 0;
    draw_code_from_top(d);
}

void breakpoint_command(Debugger& d) {
    d.model.toggle_breakpoint(d.model.code.top_line);
    draw_code_from_top(d);
}
