#include "dbg/windows/code_window.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/cp866.h"
#include "dbg/windows/code_text.h"
#include "dbg/windows/value_box.h"
#include "dbg/windows/window_text.h"
#include "emu/disassembler.h"
#include "tui/screen.h"

namespace {

constexpr int kTop = 2, kLeft = 5, kBottom = 13, kRight = 31;
constexpr int kLines = 10, kLineWidth = 25;
constexpr uint8_t kNormal = 0x30, kPcLine = 0x1B, kBreakpointLine = 0x4B;

// A box of rows 9-12 centred on a message of n characters, as the prompts use.
struct CentredBox {
    int left, right;
};
CentredBox centred_box(int n) { return {35 - n / 2, n / 2 + 45}; }

}  // namespace

void CodeWaitBox::long_walk_begins() {
    static const std::string message = cp866::from_utf8("Подождите секундочку...");
    if (open_) return;
    const CentredBox box = centred_box(static_cast<int>(message.size()));
    left_ = box.left;
    right_ = box.right;
    saved_ = box_open(frames::single, 0x17, 9, left_, 12, right_);
    put_text(10, left_ + 5, 0x17, message);
    open_ = true;
    scr_flush();  // the walk awaits no input, so show the box now
}

void CodeWaitBox::long_walk_ends() {
    if (!open_) return;
    box_close(saved_, 9, left_, 12, right_);
    open_ = false;
    saved_ = nullptr;
}

CodeWaitBox::~CodeWaitBox() { long_walk_ends(); }

CodeWindow* code_window_create(DebuggerModel& model, CodeWindow* existing) {
    static const std::string title = cp866::from_utf8(" Код программы ");
    CodeWindow* w = existing ? existing : new (std::nothrow) CodeWindow;
    if (!w) return nullptr;
    w->model = &model;
    window_open(w->window, frames::raised, kNormal, kTop, kLeft, kBottom, kRight);
    model.code.stop_at_start = 1;
    put_text(kTop, kLeft + 6, kNormal, title);
    scr_poke(kTop + 1, kLeft, make_cell(0x10, kNormal));
    scr_poke(kTop + 1, kRight, make_cell(0x11, kNormal));
    return w;
}

void code_window_destroy(CodeWindow* w, Disposal disposal) {
    if (!w) return;
    window_destroy(&w->window, Disposal::keep_object);
    if (disposal == Disposal::delete_object) delete w;
}

void code_window_draw(const CodeWindow& w, uint16_t address) {
    static const std::string cycles = cp866::from_utf8("╡Такты : ");
    const DebuggerModel& m = *w.model;
    // The counter is unsigned; ten digits hold every 32-bit value.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010u", static_cast<unsigned>(m.state.cycle_count));
    std::string edge = cycles + digits + '\xC6';
    put_text(kBottom, kLeft + 6, kNormal, edge);

    for (int j = 0; j < kLines; ++j) {
        const CodeText d = code_text(m, address, kLineWidth - 8);
        uint8_t attr = address == m.state.PC ? kPcLine : m.breakpoint_at(address) ? kBreakpointLine : kNormal;
        char line[kLineWidth + 1];
        std::snprintf(line, sizeof line, "  %04X  %-*.*s", address, kLineWidth - 8, kLineWidth - 8, d.text.c_str());
        put_text(kTop + 1 + j, kLeft + 1, attr, std::string_view(line, kLineWidth));
        address = d.next;
    }
}

void code_window_draw_top(const CodeWindow& w) { code_window_draw(w, w.model->code.top_line); }

uint16_t previous_instruction(const CodeWindow& w, uint16_t target) {
    CodeWaitBox wait;  // closed again, if opened, when the result is given
    return code_view_previous(w.model->code, w.model->memory, target, &wait);
}

void code_window_scroll_up(CodeWindow& w) {
    CodeWaitBox wait;
    code_view_scroll_up(w.model->code, w.model->memory, &wait);
    code_window_draw_top(w);
}

void code_window_scroll_down(CodeWindow& w) {
    code_view_scroll_down(w.model->code, w.model->memory);
    code_window_draw_top(w);
}

void follow_pc(CodeWindow& w) {
    CodeWaitBox wait;
    code_view_follow(w.model->code, w.model->memory, w.model->state.PC, &wait);
    code_window_draw_top(w);
}

bool ask_start_address(const char* prompt, uint16_t& value) {
    std::string text = cp866::from_utf8(prompt);
    CentredBox box = centred_box(static_cast<int>(text.size()));
    std::optional<uint16_t> v = run_value_box({9, box.left, 12, box.right, 10, box.left + 5, text, 4, 37, 11, 5});
    if (!v) return false;
    value = *v;
    return true;
}

void code_window_start_point_command(CodeWindow& w, std::optional<uint16_t>& last_accepted) {
    uint16_t value = 0;
    if (ask_start_address("Введите адрес начальной трансляции:", value)) last_accepted = value;
    if (!last_accepted) return;
    w.model->code.start_point = *last_accepted;
    w.model->code.top_line = *last_accepted;
    code_window_draw_top(w);
}
