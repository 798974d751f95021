#include "dbg/run_control.h"

#include <chrono>
#include <thread>

#include "dbg/code_window.h"
#include "dbg/debugger.h"
#include "dbg/memory_window.h"
#include "dbg/ports_window.h"
#include "dbg/register_window.h"
#include "dbg/status_line.h"
#include "emu/executor.h"
#include "emu/fast_run.h"
#include "emu/machine_state.h"
#include "tui/screen.h"

namespace {

const char* const kTraceNotice = " Режим трассировки программы ...    для останова нажмите что-нибудь...";
const char* const kRunNotice = " Режим быстрого выполнения программы ...    для останова нажмите что-нибудь...";

// After an instruction that started at old: stop on a waiting key (not read),
// on a PC that did not move, or on a breakpoint.
bool should_stop(uint16_t old) { return kbd_peek() != 0 || machine.PC == old || breakpoint_at(machine, machine.PC); }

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
void follow(Debugger& d) {
    if (d.code) follow_pc(*d.code, debugger_memory(d), d.top_line);
}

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
    execute_instruction(machine, debugger_memory(d));
    follow(d);
    draw_machine_windows(d);
}

void animated_trace(Debugger& d) {
    status_line_notice(kTraceNotice);
    for (;;) {
        const uint16_t old = machine.PC;
        execute_instruction(machine, debugger_memory(d));
        const bool stop = should_stop(old);
        if (machine.show_ports) draw_ports(d);
        if (machine.show_memory) refresh_memory(d);
        if (machine.show_registers) draw_registers(d);
        if (machine.show_current_instruction) follow(d);
        if (machine.trace_delay) wait_delay(machine.trace_delay);
        if (stop) break;
    }
    if (machine.show_current_instruction) {
        debugger_draw_code(d, d.top_line);
    } else {
        d.top_line = machine.PC;
        debugger_draw_code(d, machine.PC);
    }
    draw_machine_windows(d);
}

void full_speed_run(Debugger& d) {
    status_line_notice(kRunNotice);
    scr_flush();
    // The run asks the terminal for a key only every few milliseconds; PC and
    // the breakpoints are tested after every instruction.
    fast_run(machine, debugger_memory(d), [] { return kbd_peek() != 0; });
    d.top_line = machine.PC;
    debugger_draw_code(d, machine.PC);
    draw_machine_windows(d);
}

void reset_cycle_counter(Debugger& d) {
    machine.cycle_count = 0;
    debugger_draw_code(d, d.top_line);
}

void breakpoint_command(Debugger& d) {
    toggle_breakpoint(machine, d.top_line);
    debugger_draw_code(d, d.top_line);
}
