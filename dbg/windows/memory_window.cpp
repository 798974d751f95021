#include "dbg/windows/memory_window.h"

#include <new>
#include <string>

#include "base/cp866.h"
#include "base/hex_digits.h"
#include "dbg/windows/goto_prompt.h"
#include "dbg/windows/value_box.h"
#include "dbg/windows/window_text.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace {

constexpr int kTop = 2, kLeft = 58, kBottom = 22, kRight = 75;
constexpr int kFirstDumpRow = 5;
constexpr int kBytesColumn = 64;
constexpr uint8_t kNormal = 0x30, kChanged = 0x3F, kCursor = 0x17;

// A window never created, or on a model without memory, draws and edits nothing.
bool has_memory(const MemoryWindow& w) { return w.model && !w.model->memory.unavailable; }

uint16_t address_at(const MemoryWindow& w, int offset) { return static_cast<uint16_t>(w.top + offset); }

int byte_row(int offset) { return kFirstDumpRow + offset / 4; }
int byte_col(int offset) { return kBytesColumn + 3 * (offset % 4); }

void put_current(uint16_t address) { put_hex(kTop + 1, 68, kNormal, address, 4); }

void draw_static_parts() {
    static const std::string current = cp866::from_utf8("Текущий:");
    static const std::string title = cp866::from_utf8(" Память ");
    scr_fill(make_cell(0xC4, kNormal), kFirstDumpRow, 66, kFirstDumpRow + kMemoryRows - 1, 72);
    put_text(kTop + 1, 60, kNormal, current);
    put_text(kTop, 63, kNormal, title);
    scr_poke(kTop + 2, kLeft, make_cell(0xC3, kNormal));
    scr_fill(make_cell(0xC4, kNormal), kTop + 2, kLeft + 1, kTop + 2, kRight - 1);
    scr_poke(kTop + 2, kRight, make_cell(0xB6, kNormal));
}

// The "Текущий:" field, the 17 addresses with ":" and the 68 bytes; `compare`
// draws a byte that differs from its last-shown value in 3Fh.
void draw_dump(const MemoryWindow& w, bool compare) {
    put_current(w.top);
    for (int r = 0; r < kMemoryRows; ++r) {
        int row = kFirstDumpRow + r;
        put_hex(row, 59, kNormal, address_at(w, 4 * r), 4);
        scr_poke(row, 63, make_cell(':', kNormal));
        for (int k = 0; k < 4; ++k) {
            int offset = 4 * r + k;
            const uint16_t address = address_at(w, offset);
            uint8_t b = read_byte(w.model->memory, address);
            uint8_t attr =
                compare && snapshot_memory_changed(w.model->snapshot, w.model->memory, address) ? kChanged : kNormal;
            put_hex(row, byte_col(offset), attr, b, 2);
        }
    }
}

// Editor steps: a cursor move and a scroll.
void move_cursor(MemoryWindow& w, int new_cursor) {
    memory_window_draw_cursor(w, kNormal);
    w.cursor = static_cast<uint16_t>(new_cursor);
    memory_window_draw_cursor(w, kCursor);
}

void scroll_to(MemoryWindow& w, unsigned new_top) {
    w.top = static_cast<uint16_t>(new_top);
    memory_window_show(w);
    memory_window_draw_cursor(w, kCursor);
    memory_window_snapshot(w);
}

void step_right(MemoryWindow& w) {
    if (w.cursor < kMemoryBytes - 1) move_cursor(w, w.cursor + 1);
    else scroll_to(w, w.top + 1u);
}

void address_box(MemoryWindow& w) {
    static const std::string prompt = cp866::from_utf8(" Введите адрес: ");
    memory_window_show(w);
    std::optional<uint16_t> v = run_value_box({10, 28, 13, 52, 11, 33, prompt, 4, 38, 12, 5});
    if (v) {
        w.top = *v;
        w.cursor = 0;
    }
    memory_window_show(w);
    memory_window_draw_cursor(w, kCursor);
    memory_window_snapshot(w);
}

// Ctrl+G: the dump moves to a label or an address; a text that names
// neither says so on the help row until the next key.
bool goto_box(MemoryWindow& w) {
    memory_window_show(w);
    const GotoAnswer a = ask_goto(w.model->symbols);
    if (a.address) {
        w.top = *a.address;
        w.cursor = 0;
    }
    memory_window_show(w);
    memory_window_draw_cursor(w, kCursor);
    memory_window_snapshot(w);
    if (!a.given || a.address) return false;
    put_editor_help(cp866::from_utf8(goto_unknown_message(a.text)));
    return true;
}

void value_box(MemoryWindow& w) {
    static const std::string prompt = cp866::from_utf8("Введите значение:");
    std::optional<uint16_t> v = run_value_box({10, 28, 13, 52, 11, 32, prompt, 2, 39, 12, 3});
    if (v) write_byte(w.model->memory, address_at(w, w.cursor), *v & 0xFF);
    memory_window_show(w);
    memory_window_draw_cursor(w, kCursor);
}

bool is_table_key(KeyCode k) {
    switch (k) {
    case key::Right:
    case key::Left:
    case key::Up:
    case key::Down:
    case key::PgUp:
    case key::PgDn:
    case key::Home:
    case key::End:
    case key::Tab:
    case key::ShiftTab:
    case key::Enter: return true;
    default: return false;
    }
}

// A typed digit: the high half of the byte first, then the low half and on
// to the next byte.
void type_digit(MemoryWindow& w, int digit, int& nibble) {
    uint16_t a = address_at(w, w.cursor);
    uint8_t b = read_byte(w.model->memory, a);
    if (nibble == 0) {
        write_byte(w.model->memory, a, static_cast<unsigned>(digit * 16 + (b & 0x0F)));
        nibble = 1;
        memory_window_draw_cursor(w, kCursor);
    } else {
        write_byte(w.model->memory, a, static_cast<unsigned>((b & 0xF0) + digit));
        nibble = 0;
        memory_window_draw_cursor(w, kCursor);
        step_right(w);
    }
}

}  // namespace

MemoryWindow* memory_window_create(DebuggerModel& model, MemoryWindow* existing) {
    MemoryWindow* w = existing ? existing : new (std::nothrow) MemoryWindow;
    if (!w) return nullptr;
    w->model = &model;
    w->top = 0;
    w->cursor = 0;
    if (model.memory.unavailable) return w;
    window_open(w->window, frames::raised, kNormal, kTop, kLeft, kBottom, kRight);
    draw_static_parts();
    memory_window_show(*w);
    return w;
}

void memory_window_destroy(MemoryWindow* w, Disposal disposal) {
    if (!w) return;
    window_destroy(&w->window, Disposal::keep_object);
    if (disposal == Disposal::delete_object) delete w;
}

void memory_window_refresh(MemoryWindow& w, Snapshot snapshot) {
    if (!has_memory(w)) return;
    draw_dump(w, true);
    if (snapshot == Snapshot::take) memory_window_snapshot(w);
}

void memory_window_show(MemoryWindow& w) {
    if (!has_memory(w)) return;
    draw_dump(w, false);
}

void memory_window_show_from(MemoryWindow& w, uint16_t address) {
    if (!has_memory(w)) return;
    w.top = address;
    draw_dump(w, false);
}

void memory_window_snapshot(MemoryWindow& w) {
    if (w.model) w.model->snapshot_memory();
}

void memory_window_draw_cursor(MemoryWindow& w, uint8_t attribute) {
    if (!has_memory(w)) return;
    put_hex(byte_row(w.cursor), byte_col(w.cursor), attribute, read_byte(w.model->memory, address_at(w, w.cursor)), 2);
    put_current(address_at(w, w.cursor));
}

void memory_window_edit(MemoryWindow& w) {
    // Without memory there is no window to draw in and nothing to edit.
    if (!has_memory(w)) return;
    static const std::string help =
        cp866::from_utf8(" Перемещение: PgUp,PgDn,Home,End,Up,Dn,Left,Right;    Адрес: Tab. ");
    if (w.cursor >= kMemoryBytes) w.cursor = 0;
    put_editor_help(help);
    memory_window_snapshot(w);
    memory_window_show(w);
    memory_window_draw_cursor(w, kCursor);
    int nibble = 0;
    bool message = false;  // the help row holds a message until the next key
    for (;;) {
        KeyCode k = kbd_read();
        if (message) put_editor_help(help);
        message = false;
        if (k == key::Esc) break;
        if (k == key::CtrlG) {
            nibble = 0;
            message = goto_box(w);
            continue;
        }
        int digit = hex_digit_value(static_cast<char>(k & 0xFF));
        if (digit >= 0 && !is_table_key(k)) {
            type_digit(w, digit, nibble);
            continue;
        }
        if (k != key::Enter && is_table_key(k)) nibble = 0;
        switch (k) {
        case key::Right: step_right(w); break;
        case key::Left:
            if (w.cursor > 0) move_cursor(w, w.cursor - 1);
            else scroll_to(w, w.top - 1u);
            break;
        case key::Up:
            if (w.cursor > 3) move_cursor(w, w.cursor - 4);
            else scroll_to(w, w.top - 4u);
            break;
        case key::Down:
            if (w.cursor <= kMemoryBytes - 5) move_cursor(w, w.cursor + 4);
            else scroll_to(w, w.top + 4u);
            break;
        case key::PgUp: scroll_to(w, w.top - unsigned{kMemoryBytes}); break;
        case key::PgDn: scroll_to(w, w.top + unsigned{kMemoryBytes}); break;
        case key::Home:
            w.cursor = 0;
            scroll_to(w, 0);
            break;
        case key::End:
            w.cursor = kMemoryBytes - 1;
            scroll_to(w, 0x10000u - kMemoryBytes);
            break;
        case key::Tab:
        case key::ShiftTab: address_box(w); break;
        case key::Enter: value_box(w); break;
        default: break;
        }
    }
    memory_window_show(w);
}
