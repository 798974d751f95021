#include "dbg/code_window.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "dbg/value_box.h"
#include "dbg/window_text.h"
#include "emu/disassembler.h"
#include "emu/machine_state.h"
#include "tui/cp866.h"
#include "tui/screen.h"

namespace {

constexpr int kTop = 2, kLeft = 5, kBottom = 13, kRight = 31;
constexpr int kLines = 10, kLineWidth = 25;
constexpr uint8_t kNormal = 0x30, kPcLine = 0x1B, kBreakpointLine = 0x4B;
// The walk step before which the wait box opens.
constexpr int kWaitBoxStep = 4096;

// A box of rows 9-12 centred on a message of n characters, as the prompts use.
struct CentredBox {
    int left, right;
};
// For n = 23, n / 2 is 11, so the edges are 24 and 56; text put at left + 5 fills columns 29-51
// and leaves four blanks on either side.
CentredBox centred_box(int n) { return {35 - n / 2, n / 2 + 45}; }

// "Подождите секундочку..." over the screen while a long walk runs.
class WaitBox {
public:
    void open() {
        static const std::string message = cp866::from_utf8("Подождите секундочку...");
        if (open_) return;
        box_ = centred_box(static_cast<int>(message.size()));
        saved_ = box_open(frames::single, 0x17, 9, box_.left, 12, box_.right);
        put_text(10, box_.left + 5, 0x17, message);
        open_ = true;
        scr_flush();  // the walk awaits no input, so show the box now
    }
    void close() {
        if (!open_) return;
        box_close(saved_, 9, box_.left, 12, box_.right);
        open_ = false;
        saved_ = nullptr;
    }
    ~WaitBox() { close(); }

private:
    bool open_ = false;
    Cell* saved_ = nullptr;
    CentredBox box_{};
};

uint16_t minus(uint16_t a, unsigned d) { return static_cast<uint16_t>(a - d); }

}  // namespace

CodeWindow* code_window_create(CodeWindow* existing) {
    static const std::string title = cp866::from_utf8(" Код программы ");
    CodeWindow* w = existing ? existing : new (std::nothrow) CodeWindow;
    if (!w) return nullptr;
    window_open(w->window, frames::raised, kNormal, kTop, kLeft, kBottom, kRight);
    w->stop_at_start = 1;
    put_text(kTop, kLeft + 6, kNormal, title);
    scr_poke(kTop + 1, kLeft, make_cell(0x10, kNormal));
    scr_poke(kTop + 1, kRight, make_cell(0x11, kNormal));
    return w;
}

void code_window_destroy(CodeWindow* w, unsigned flags) {
    if (!w) return;
    // The frame is a member of the record, so it is closed before the record goes.
    window_destroy(&w->window, 0);
    if (flags & 1) delete w;
}

void code_window_draw(const CodeWindow&, const EmulatedMemory& memory, uint16_t address) {
    static const std::string cycles = cp866::from_utf8("╡Такты : ");
    // The counter is unsigned; ten digits hold every 32-bit value.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010u", static_cast<unsigned>(machine.cycle_count));
    std::string edge = cycles + digits + '\xC6';
    put_text(kBottom, kLeft + 6, kNormal, edge);

    for (int j = 0; j < kLines; ++j) {
        Disassembly d = disassemble(memory, address);
        uint8_t attr = address == machine.PC               ? kPcLine
                       : breakpoint_at(machine, address) ? kBreakpointLine
                                                         : kNormal;
        char line[kLineWidth + 1];
        std::snprintf(line, sizeof line, "  %04X  %-*.*s", address, kLineWidth - 8, kLineWidth - 8, d.text);
        put_text(kTop + 1 + j, kLeft + 1, attr, std::string_view(line, kLineWidth));
        address = d.next;
    }
}

uint16_t previous_instruction(const CodeWindow& w, const EmulatedMemory& memory, uint16_t target) {
    if (target <= w.start_point && w.stop_at_start == 1) return w.start_point;
    WaitBox wait;  // closed again, if opened, when the result is given
    uint16_t position = w.start_point;
    // Steps are 1-3 bytes, so within one turn of the memory the walk comes
    // to rest 1-3 bytes below the target.
    for (long step = 1;; ++step) {
        if (step == kWaitBoxStep) wait.open();
        position = next_instruction(memory, position);
        for (;;) {
            if (position == minus(target, 1)) return position;
            if (position == minus(target, 2))
                return next_instruction(memory, position) == target ? position : minus(target, 1);
            if (position != minus(target, 3)) break;
            uint16_t next = next_instruction(memory, position);
            if (next == target) return position;
            position = next;  // one or two bytes on: test again without a step
        }
    }
}

void code_window_scroll_up(const CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line) {
    if (next_instruction(memory, w.start_point) == top_line)
        top_line = w.start_point;
    else
        top_line = previous_instruction(w, memory, top_line);
    code_window_draw(w, memory, top_line);
}

void code_window_scroll_down(const CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line) {
    top_line = next_instruction(memory, top_line);
    code_window_draw(w, memory, top_line);
}

void follow_pc(const CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line) {
    uint16_t pc = machine.PC;
    int margin = machine.follow_margin;
    if (w.start_point == pc) {
        top_line = pc;
    } else if (pc > top_line) {
        // A PC off the chain of instructions from top_line counts as far away.
        int32_t d = instruction_distance(memory, top_line, pc, margin + 1);
        if (d > margin) {
            top_line = pc;
            for (int i = 0; i < margin; ++i) {
                // At or below the start point with the stop on, a step back
                // would give the start point itself, which may lie past PC.
                if (w.stop_at_start == 1 && top_line <= w.start_point) break;
                top_line = previous_instruction(w, memory, top_line);
            }
        }
    } else {
        top_line = pc;
    }
    code_window_draw(w, memory, top_line);
}

bool ask_start_address(const char* prompt, uint16_t& value) {
    std::string text = cp866::from_utf8(prompt);
    CentredBox box = centred_box(static_cast<int>(text.size()));
    std::optional<uint16_t> v = run_value_box({9, box.left, 12, box.right, 10, box.left + 5, text, 4, 37, 11, 5});
    if (!v) return false;
    value = *v;
    return true;
}

void code_window_start_point_command(CodeWindow& w, const EmulatedMemory& memory, uint16_t& top_line,
                                     std::optional<uint16_t>& last_accepted) {
    uint16_t value = 0;
    if (ask_start_address("Введите адрес начальной трансляции:", value)) last_accepted = value;
    if (!last_accepted) return;
    w.start_point = *last_accepted;
    top_line = *last_accepted;
    code_window_draw(w, memory, top_line);
}
