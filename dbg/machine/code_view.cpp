#include "dbg/machine/code_view.h"

#include "emu/disassembler.h"

namespace {

// The walk step at which a notice is due.
constexpr long kLongWalkStep = 4096;

uint16_t minus(uint16_t a, unsigned d) { return static_cast<uint16_t>(a - d); }

// Ends a notice that was begun, whichever way the walk returns.
class NoticeScope {
public:
    explicit NoticeScope(WalkNotice* notice) : notice_(notice) {}
    ~NoticeScope() {
        if (begun_) notice_->long_walk_ends();
    }
    NoticeScope(const NoticeScope&) = delete;
    NoticeScope& operator=(const NoticeScope&) = delete;
    void begin() {
        if (!notice_ || begun_) return;
        begun_ = true;
        notice_->long_walk_begins();
    }

private:
    WalkNotice* notice_;
    bool begun_ = false;
};

}  // namespace

uint16_t code_view_previous(const CodeView& view, const EmulatedMemory& memory, uint16_t target, WalkNotice* notice) {
    if (target <= view.start_point && view.stop_at_start == 1) return view.start_point;
    NoticeScope scope(notice);
    uint16_t position = view.start_point;
    // Steps are 1-3 bytes, so within one turn of the memory the walk comes
    // to rest 1-3 bytes below the target.
    for (long step = 1;; ++step) {
        if (step == kLongWalkStep) scope.begin();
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

void code_view_scroll_up(CodeView& view, const EmulatedMemory& memory, WalkNotice* notice) {
    if (next_instruction(memory, view.start_point) == view.top_line) view.top_line = view.start_point;
    else view.top_line = code_view_previous(view, memory, view.top_line, notice);
}

void code_view_scroll_down(CodeView& view, const EmulatedMemory& memory) {
    view.top_line = next_instruction(memory, view.top_line);
}

void code_view_follow(CodeView& view, const EmulatedMemory& memory, uint16_t pc, WalkNotice* notice) {
    const int margin = view.follow_margin;
    if (view.start_point == pc) {
        view.top_line = pc;
    } else if (pc > view.top_line) {
        // A PC off the chain of instructions from top_line counts as far away.
        const int32_t d = instruction_distance(memory, view.top_line, pc, margin + 1);
        if (d > margin) {
            view.top_line = pc;
            for (int i = 0; i < margin; ++i) {
                // At or below the start point with the stop on, a step back
                // would give the start point itself, which may lie past PC.
                if (view.stop_at_start == 1 && view.top_line <= view.start_point) break;
                view.top_line = code_view_previous(view, memory, view.top_line, notice);
            }
        }
    } else {
        view.top_line = pc;
    }
}
