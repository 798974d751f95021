#include "dbg/app/run_control.h"

#include <algorithm>
#include <chrono>

#include "dbg/app/window_layout.h"
#include "dbg/machine/loader.h"
#include "dbg/machine/model_difference.h"
#include "dbg/machine/model_run.h"
#include "dbg/windows/code_window.h"
#include "dbg/windows/console_window.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/model_difference_text.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "dbg/windows/status_line.h"
#include "dbg/windows/stop_reason_text.h"
#include "tui/host.h"
#include "tui/screen.h"

namespace {

const char* const kTraceNotice = " Режим трассировки программы ...    для останова нажмите что-нибудь...";
const char* const kRunNotice = " Режим быстрого выполнения программы ...    для останова нажмите что-нибудь...";
const char* const kRealTimeNotice = " Режим реального времени ...    для останова нажмите что-нибудь...";
const char* const kProgramReset = " Программа сброшена: память и регистры - как после загрузки";
const char* const kNothingToUndo = " Возврат невозможен: история выполнения пуста";

// The key test of every trace and run: a key waits (it is not read). A new
// screen size meanwhile lays the windows out again at once, with the run's
// notice, so that a long run does not leave the old screen in a corner.
class RunKeyTest {
public:
    RunKeyTest(Debugger& d, const char* notice) : d_(d), notice_(notice) {}
    bool operator()() const {
        const bool key = kbd_peek() != 0;
        if (scr_size_changes() != d_.laid_out_at) {
            debugger_lay_out(d_);
            status_line_notice(notice_);
            scr_flush();
        }
        return key;
    }

private:
    Debugger& d_;
    const char* notice_;
};

void draw_registers(Debugger& d) {
    if (d.registers) register_window_draw(*d.registers, Snapshot::take);
}
void draw_ports(Debugger& d) {
    if (d.ports) ports_window_draw(*d.ports, Snapshot::take);
}
void refresh_memory(Debugger& d) {
    if (d.memory) memory_window_refresh(*d.memory, Snapshot::take);
}
// After a step, trace or run, whatever the trace options hold.
void draw_machine_windows(Debugger& d) {
    draw_registers(d);
    draw_ports(d);
    refresh_memory(d);
    debugger_draw_console(d);
}
void draw_code_from_top(Debugger& d) { debugger_draw_code(d, d.model.code.top_line); }
// After the machine moved: PC is kept in the rows of the view.
void draw_code_following(Debugger& d) {
    if (d.code) code_window_draw_following(*d.code, d.code_view);
}

// In the kit's model: what the chip would have done otherwise, for the status row.
std::string model_notice(Debugger& d) { return model_difference_text(last_step_difference(d.model)); }

// After a run of any kind: the windows, and the reason on the status row (F8
// on anything but a call taken is a single step, and says what a step says).
// A key that stopped the run is carried out next, so its reason stays one key
// longer.
void finish_run(Debugger& d, StopReason reason) {
    draw_code_following(d);
    draw_machine_windows(d);
    const std::string text = reason == StopReason::stepped ? model_notice(d) : stop_reason_text(reason, d.model);
    set_status_message(d, text, reason == StopReason::key ? 2 : 1);
}

}  // namespace

uint16_t delay_hundredths(uint16_t d) {
    const uint16_t scaled = static_cast<uint16_t>(d * 100u);
    return static_cast<uint16_t>(scaled / 35u);
}

void wait_delay(uint16_t d) {
    // From the current hundredth of a second on the host's clock to the one
    // delay_hundredths(d) later, asleep in short naps: a key ends the pause
    // (it stays waiting, and the trace's stop test then sees it).
    using Hundredths = std::chrono::duration<int64_t, std::centi>;
    const auto end = std::chrono::time_point_cast<Hundredths>(HostClock::now()) + Hundredths(delay_hundredths(d));
    scr_flush();
    constexpr auto kNap = std::chrono::milliseconds(10);
    while (HostClock::now() < end && kbd_peek() == 0)
        host_sleep_until(std::min<HostClock::time_point>(end, HostClock::now() + kNap));
}

// A move that stopped because the program waits in console function 1 or
// 10: the windows show where it is, the console box takes what the user
// types, and the move goes on from the call; Esc leaves it stopped there.
template <class Move>
RunReport with_console_input(Debugger& d, const Move& move) {
    for (;;) {
        const RunReport r = move();
        if (r.reason != StopReason::input_wanted) return r;
        draw_code_from_top(d);
        draw_machine_windows(d);
        // A new screen size lays the windows out again; what was typed stays.
        std::string line;
        ConsoleInput got;
        while ((got = console_read_input(d.model.console, console_wanted(d.model), console_input_area(d.layout.console),
                                         line)) == ConsoleInput::resized)
            debugger_lay_out(d);
        debugger_draw_console(d);
        if (got != ConsoleInput::given) return r;
    }
}

void single_step(Debugger& d) {
    CodeWaitBox wait;
    const RunReport r = with_console_input(d, [&] { return model_step(d.model, &wait); });
    draw_code_following(d);
    draw_machine_windows(d);
    // A step that ended the program or still waits for input says so.
    const bool said = r.reason == StopReason::program_ended || r.reason == StopReason::input_wanted;
    set_status_message(d, said ? stop_reason_text(r.reason, d.model) : model_notice(d));
}

void animated_trace(Debugger& d) {
    status_line_notice(kTraceNotice);
    // After each instruction: a model difference on the status row (until
    // a later one, or the stop's reason at the end), the windows the trace
    // options name, then the pause.
    size_t console_shown = d.model.console.output.size();
    const auto redraw = [&d, &console_shown] {
        if (const std::string notice = model_notice(d); !notice.empty()) status_line_notice(notice.c_str());
        // The console's own area follows what the program writes.
        if (d.model.console.output.size() != console_shown) {
            console_shown = d.model.console.output.size();
            debugger_draw_console(d);
        }
        const TraceOptions& t = d.model.trace;
        if (t.show_ports) draw_ports(d);
        if (t.show_memory) refresh_memory(d);
        if (t.show_registers) draw_registers(d);
        if (t.show_current_instruction) draw_code_following(d);
        if (t.trace_delay) wait_delay(t.trace_delay);
    };
    CodeWaitBox wait;
    const RunKeyTest key_waiting(d, kTraceNotice);
    const RunReport r = with_console_input(d, [&] {
        status_line_notice(kTraceNotice);
        return model_trace(d.model, key_waiting, redraw, &wait);
    });
    finish_run(d, r.reason);
}

// A full-speed run of any kind: its notice while it runs, then its stop.
// The run asks the terminal for a key only every few milliseconds; PC and
// the breakpoints are tested after every instruction.
template <class Run>
void run_at_full_speed(Debugger& d, const Run& run) {
    status_line_notice(kRunNotice);
    scr_flush();
    CodeWaitBox wait;
    finish_run(d, with_console_input(d, [&] {
                      status_line_notice(kRunNotice);
                      scr_flush();
                      return run(wait);
                  }).reason);
}

void full_speed_run(Debugger& d) {
    const RunKeyTest key_waiting(d, kRunNotice);
    run_at_full_speed(d, [&](CodeWaitBox&) { return model_run(d.model, key_waiting); });
}

void step_over(Debugger& d) {
    const RunKeyTest key_waiting(d, kRunNotice);
    run_at_full_speed(d, [&](CodeWaitBox& wait) { return model_step_over(d.model, key_waiting, &wait); });
}

void run_to_line(Debugger& d) {
    const RunKeyTest key_waiting(d, kRunNotice);
    run_at_full_speed(d, [&](CodeWaitBox&) { return model_run_to(d.model, d.model.code.top_line, key_waiting); });
}

void run_until_return(Debugger& d) {
    const RunKeyTest key_waiting(d, kRunNotice);
    run_at_full_speed(d, [&](CodeWaitBox& wait) { return model_run_until_return(d.model, key_waiting, &wait); });
}

void real_time_run(Debugger& d) {
    status_line_notice(kRealTimeNotice);
    // About 20 times a second: what the program changed, and where it is.
    const auto frame = [&d] {
        draw_machine_windows(d);
        draw_code_following(d);
        scr_flush();
    };
    const RunKeyTest key_waiting(d, kRealTimeNotice);
    const RunReport r = with_console_input(d, [&] {
        status_line_notice(kRealTimeNotice);
        return model_run_real_time(d.model, key_waiting, frame, host_sleep_until);
    });
    finish_run(d, r.reason);
}

void step_back(Debugger& d) {
    CodeWaitBox wait;
    if (!model_step_back(d.model, &wait)) set_status_message(d, kNothingToUndo);
    draw_code_following(d);
    draw_machine_windows(d);
}

void reset_program(Debugger& d) {
    model_reset(d.model);
    d.model.snapshot_memory();
    d.model.snapshot_registers();
    d.model.snapshot_ports();
    draw_code_from_top(d);
    draw_machine_windows(d);
    set_status_message(d, kProgramReset);
}

void reset_cycle_counter(Debugger& d) {
    d.model.state.cycle_count = 0;
    draw_code_from_top(d);
}

void breakpoint_command(Debugger& d) {
    d.model.toggle_breakpoint(d.model.code.top_line);
    draw_code_from_top(d);
}
