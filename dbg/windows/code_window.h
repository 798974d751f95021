// The code window (rows 2-13, columns 5-31 on the kit's screen; its
// rectangle is the layout's): the listing from an address in one of three
// views (code_rows.h), the PC line and breakpoint lines coloured, the cycle
// counter on the bottom edge. Where the listing starts (top_line, the start
// point, the source view's first line) is the model's; the window draws it
// and moves it. The view is chosen by the caller at every drawing and move.
#pragma once

#include <cstdint>
#include <optional>

#include "dbg/machine/debugger_model.h"
#include "dbg/windows/screen_layout.h"
#include "tui/disposal.h"
#include "tui/window.h"

struct CodeWindow {
    FramedWindow window;
    DebuggerModel* model = nullptr;  // what is drawn; set by code_window_create
    Rect rect;                       // frame included
    // The rows shown: lines = rect.rows() - 2 of width = rect.cols() - 2.
    int lines() const { return rect.rows() - 2; }
    int width() const { return rect.cols() - 2; }
};

// "Подождите секундочку..." over the screen while a long backward walk runs.
class CodeWaitBox : public WalkNotice {
public:
    void long_walk_begins() override;
    void long_walk_ends() override;
    ~CodeWaitBox();

private:
    bool open_ = false;
    Cell* saved_ = nullptr;
    int left_ = 0, right_ = 0;
};

// Fills `existing` or a new record (nullptr when none can be had), opens the
// window with its title and first-line marks; draws no lines. The model's
// stop-at-start rule is set (Up does not scroll above the start point).
CodeWindow* code_window_create(DebuggerModel& model, const Rect& rect, CodeWindow* existing);
// Closes the window; deletes the record with Disposal::delete_object.
void code_window_destroy(CodeWindow* w, Disposal disposal);

// The counter and the lines from address in the view. Changes nothing.
void code_window_draw(const CodeWindow& w, uint16_t address, CodeViewKind view);
// The same from the model's top_line.
void code_window_draw_top(const CodeWindow& w, CodeViewKind view);
// After a step: when the rows from top_line do not show PC in the view (the
// source rows between instructions can push it out), PC becomes top_line;
// then the drawing from top_line.
void code_window_draw_following(const CodeWindow& w, CodeViewKind view);

// The address the listing shows before target; opens the wait box while a
// long walk runs.
uint16_t previous_instruction(const CodeWindow& w, uint16_t target);

// Up and Down keys: move one row's worth (an instruction; a source line in
// the source view, a placed line in the mixed view) and draw.
void code_window_scroll_up(CodeWindow& w, CodeViewKind view);
void code_window_scroll_down(CodeWindow& w, CodeViewKind view);

// Keeps PC in view after a step: the model's follow rule, then a drawing
// from top_line.
void follow_pc(CodeWindow& w, CodeViewKind view);

// The start-point prompt box with `prompt` (UTF-8). Sets value and gives true
// only when a hexadecimal value was accepted.
bool ask_start_address(const char* prompt, uint16_t& value);
// The whole start-point command: the prompt, then, when a value was accepted
// now or at an earlier use (last_accepted, kept by the caller), start_point
// and top_line become it and the window is drawn from it.
void code_window_start_point_command(CodeWindow& w, std::optional<uint16_t>& last_accepted, CodeViewKind view);
// The stop (true) and allow (false) commands; nothing is redrawn.
inline void code_window_set_stop_at_start(CodeWindow& w, bool stop) { w.model->code.stop_at_start = stop ? 1 : 0; }
