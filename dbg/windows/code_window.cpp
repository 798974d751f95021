/*
 * Draws the code window and carries out the commands that move its listing. The rows come from
 * code_rows; the position is kept in the model's code view, so a command changes that first and
 * then draws from top_line. Moves try the source or mixed view's own rule and fall back to the
 * disassembly's. Walks backwards through memory are handed a CodeWaitBox, which can cover part of
 * the screen and later gives it back.
 */
#include "dbg/windows/code_window.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/cp866.h"
#include "dbg/machine/source_view.h"
#include "dbg/windows/code_rows.h"
#include "dbg/windows/value_box.h"
#include "dbg/windows/window_text.h"
#include "emu/disassembler.h"
#include "tui/screen.h"

namespace {

constexpr uint8_t kNormal = 0x30, kPcLine = 0x1B, kBreakpointLine = 0x4B;

// A box of rows 9-12 centred on a message of n characters, as the prompts use.
struct CentredBox {
    int left, right;
};
// The box is centred on column 40 and the message starts at left + 5. For 23 characters the box
// spans columns 24 to 56 and the text 29 to 51, with four blanks on either side.
CentredBox centred_box(int n) { return {35 - n / 2, n / 2 + 45}; }

}  // namespace

void CodeWaitBox::long_walk_begins() {
    static const std::string message = cp866::from_utf8("Подождите секундочку...");
    // A second call must not open the box again: saved_ would then hold the box's own picture and
    // the screen under it would be lost.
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
    // The rectangle must be the one saved_ was taken from, which is why left_ and right_ are kept.
    box_close(saved_, 9, left_, 12, right_);
    open_ = false;
    saved_ = nullptr;
}

CodeWaitBox::~CodeWaitBox() { long_walk_ends(); }

namespace {

// The top edge with the view's title: the kit's for the disassembly.
void draw_title(const CodeWindow& w, CodeViewKind view) {
    // The order must follow the values of CodeViewKind, which index this array.
    static const std::string titles[] = {cp866::from_utf8(" Код программы "), cp866::from_utf8(" Исходный текст "),
                                         cp866::from_utf8(" Смешанный вид ")};
    const Rect& r = w.rect;
    // The edge is drawn afresh because the titles differ in length and a longer one would leave
    // its end behind.
    scr_fill(make_cell(0xC4, kNormal), r.top, r.left + 1, r.top, r.right - 1);
    const std::string& title = titles[static_cast<int>(view)];
    // The title starts five columns into the inner width, so width() - 5 columns are left for it;
    // one that does not fit is left out, not cut.
    if (static_cast<int>(title.size()) <= w.width() - 5) put_text(r.top, r.left + 6, kNormal, title);
}

}  // namespace

CodeWindow* code_window_create(DebuggerModel& model, const Rect& rect, CodeWindow* existing) {
    CodeWindow* w = existing ? existing : new (std::nothrow) CodeWindow;
    if (!w) return nullptr;
    w->model = &model;
    w->rect = rect;
    window_open(w->window, frames::raised, kNormal, rect.top, rect.left, rect.bottom, rect.right);
    model.code.stop_at_start = 1;
    draw_title(*w, CodeViewKind::disassembly);
    scr_poke(rect.top + 1, rect.left, make_cell(0x10, kNormal));
    scr_poke(rect.top + 1, rect.right, make_cell(0x11, kNormal));
    return w;
}

void code_window_destroy(CodeWindow* w, Disposal disposal) {
    if (!w) return;
    // The frame is a member of the record, not an allocation of its own, so it is closed with
    // keep_object and only the record is deleted.
    window_destroy(&w->window, Disposal::keep_object);
    if (disposal == Disposal::delete_object) delete w;
}

void code_window_draw(const CodeWindow& w, uint16_t address, CodeViewKind view) {
    static const std::string cycles = cp866::from_utf8("╡Такты : ");
    const DebuggerModel& m = *w.model;
    const Rect& r = w.rect;
    // The counter is unsigned; ten digits hold every 32-bit value.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010u", static_cast<unsigned>(m.state.cycle_count));
    // Nine characters, ten digits and the closing frame piece make 20 columns. In a frame over
    // columns 5 to 31 they run from 11 to 30, just short of the corner.
    std::string edge = cycles + digits + '\xC6';
    put_text(r.bottom, r.left + 6, kNormal, edge);
    draw_title(w, view);

    const std::vector<CodeRow> rows = code_rows(m, view, address, w.lines(), w.width());
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
        const uint8_t attr = rows[j].mark == RowMark::pc           ? kPcLine
                             : rows[j].mark == RowMark::breakpoint ? kBreakpointLine
                                                                   : kNormal;
        put_text(r.top + 1 + j, r.left + 1, attr, rows[j].text);
    }
}

void code_window_draw_top(const CodeWindow& w, CodeViewKind view) { code_window_draw(w, w.model->code.top_line, view); }

void code_window_draw_following(const CodeWindow& w, CodeViewKind view) {
    DebuggerModel& m = *w.model;
    if (view != CodeViewKind::disassembly) {
        bool shown = false;
        // The rows are built with the same size as the drawing uses, so PC counts as shown exactly
        // when its row will be drawn.
        for (const CodeRow& row : code_rows(m, view, m.code.top_line, w.lines(), w.width()))
            shown = shown || row.mark == RowMark::pc;
        if (!shown) m.code.top_line = m.state.PC;
    }
    code_window_draw_top(w, view);
}

uint16_t previous_instruction(const CodeWindow& w, uint16_t target) {
    CodeWaitBox wait;  // closed again, if opened, when the result is given
    return code_view_previous(w.model->code, w.model->memory, target, &wait);
}

namespace {

// A move in the source or mixed view; false when the disassembly's move applies.
bool scroll_in_view(CodeWindow& w, CodeViewKind view, int lines) {
    DebuggerModel& m = *w.model;
    // Without a source code_rows lists the disassembly in every view, so the move has to be the
    // disassembly's too.
    if (!m.source.loaded) return false;
    if (view == CodeViewKind::source) return source_view_scroll(m.code, m.source, lines);
    if (view == CodeViewKind::mixed) return mixed_view_scroll(m.code, m.source, lines);
    return false;
}

}  // namespace

void code_window_scroll_up(CodeWindow& w, CodeViewKind view) {
    if (!scroll_in_view(w, view, -1)) {
        // The inner block closes the box before the window is drawn; closed later, it could put
        // old cells back over the new rows.
        CodeWaitBox wait;
        code_view_scroll_up(w.model->code, w.model->memory, &wait);
    }
    code_window_draw_top(w, view);
}

void code_window_scroll_down(CodeWindow& w, CodeViewKind view) {
    if (!scroll_in_view(w, view, 1)) code_view_scroll_down(w.model->code, w.model->memory);
    code_window_draw_top(w, view);
}

void follow_pc(CodeWindow& w, CodeViewKind view) {
    CodeWaitBox wait;
    code_view_follow(w.model->code, w.model->memory, w.model->state.PC, &wait);
    code_window_draw_following(w, view);
}

bool ask_start_address(const char* prompt, uint16_t& value) {
    std::string text = cp866::from_utf8(prompt);
    CentredBox box = centred_box(static_cast<int>(text.size()));
    std::optional<uint16_t> v = run_value_box({9, box.left, 12, box.right, 10, box.left + 5, text, 4, 37, 11, 5});
    if (!v) return false;
    value = *v;
    return true;
}

void code_window_start_point_command(CodeWindow& w, std::optional<uint16_t>& last_accepted, CodeViewKind view) {
    uint16_t value = 0;
    // Leaving the prompt without a value does not cancel the command once one has been accepted:
    // after 0200h was given and the listing scrolled away, it goes back to 0200h.
    if (ask_start_address("Введите адрес начальной трансляции:", value)) last_accepted = value;
    if (!last_accepted) return;
    w.model->code.start_point = *last_accepted;
    w.model->code.top_line = *last_accepted;
    code_window_draw_top(w, view);
}
