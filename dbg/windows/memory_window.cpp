/*
 * Draws a dump of the model's memory as hexadecimal rows and runs the modal editor over it. A
 * byte's place on the screen comes from its offset from top, and its address is top plus that
 * offset. The plain and the comparing draw share one routine; the latter reads the memory snapshot
 * kept in the model, so taking a snapshot here changes the reference for other users of that
 * model. A full draw wipes the cursor and puts top in the address field, so the editor's steps
 * draw the dump first and the cursor after it. Edits go straight to the model's memory.
 */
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

constexpr uint8_t kNormal = 0x30, kChanged = 0x3F, kCursor = 0x17;

// A window never created, or on a model without memory, draws and edits nothing.
bool has_memory(const MemoryWindow& w) { return w.model && !w.model->memory.unavailable; }

// Addresses wrap at 64K: with top at FFFEh, offset 3 is address 0001h.
uint16_t address_at(const MemoryWindow& w, int offset) { return static_cast<uint16_t>(w.top + offset); }

// The columns of a dump row from the frame's left edge: the address, ':',
// the bytes three apart with ─ between them, a blank and the characters.
constexpr int kAddressCol = 1, kColonCol = 5, kBytesCol = 6;

// The rows above are the frame, the address field and the divider; with the bottom frame they are
// the 4 that rows() takes off.
int first_dump_row(const MemoryWindow& w) { return w.shape.rect.top + 3; }
int left(const MemoryWindow& w) { return w.shape.rect.left; }
int per_row(const MemoryWindow& w) { return w.shape.bytes_per_row; }
int byte_row(const MemoryWindow& w, int offset) { return first_dump_row(w) + offset / per_row(w); }
int byte_col(const MemoryWindow& w, int offset) { return left(w) + kBytesCol + 3 * (offset % per_row(w)); }
// With 16 bytes a row the last byte takes columns 51 and 52 from the frame, 53 stays blank and the
// characters start at 6 + 48 = 54.
int char_col(const MemoryWindow& w, int offset) { return left(w) + kBytesCol + 3 * per_row(w) + offset % per_row(w); }

void put_current(const MemoryWindow& w, uint16_t address) {
    put_hex(w.shape.rect.top + 1, left(w) + 10, kNormal, address, 4);
}

// The byte and, when shown, its character.
void put_byte(const MemoryWindow& w, int offset, uint8_t attribute) {
    const uint8_t b = read_byte(w.model->memory, address_at(w, offset));
    put_hex(byte_row(w, offset), byte_col(w, offset), attribute, b, 2);
    if (w.shape.characters) scr_poke(byte_row(w, offset), char_col(w, offset), make_cell(b, kNormal));
}

void draw_static_parts(const MemoryWindow& w) {
    static const std::string current = cp866::from_utf8("Текущий:");
    static const std::string title = cp866::from_utf8(" Память ");
    const Rect& r = w.shape.rect;
    const int last_byte = kBytesCol + 3 * (per_row(w) - 1);
    // This fill also covers the cells of the bytes, so it must come before the dump is drawn.
    // Later draws write two digits a byte and leave the ─ between them: with 4 bytes a row it
    // spans columns 8 to 14 and stays in view at 8, 11 and 14.
    scr_fill(make_cell(0xC4, kNormal), first_dump_row(w), r.left + kBytesCol + 2, first_dump_row(w) + w.rows() - 1,
             r.left + last_byte - 1);
    put_text(r.top + 1, r.left + 2, kNormal, current);
    put_text(r.top, r.left + (r.cols() - static_cast<int>(title.size())) / 2, kNormal, title);
    scr_poke(r.top + 2, r.left, make_cell(0xC3, kNormal));
    scr_fill(make_cell(0xC4, kNormal), r.top + 2, r.left + 1, r.top + 2, r.right - 1);
    scr_poke(r.top + 2, r.right, make_cell(0xB6, kNormal));
}

// The "Текущий:" field, the addresses with ":" and the bytes; `compare`
// draws a byte that differs from its last-shown value in 3Fh.
void draw_dump(const MemoryWindow& w, bool compare) {
    put_current(w, w.top);
    for (int r = 0; r < w.rows(); ++r) {
        const int row = first_dump_row(w) + r;
        put_hex(row, left(w) + kAddressCol, kNormal, address_at(w, per_row(w) * r), 4);
        scr_poke(row, left(w) + kColonCol, make_cell(':', kNormal));
        for (int k = 0; k < per_row(w); ++k) {
            const int offset = per_row(w) * r + k;
            const uint16_t address = address_at(w, offset);
            const bool changed = compare && snapshot_memory_changed(w.model->snapshot, w.model->memory, address);
            put_byte(w, offset, changed ? kChanged : kNormal);
        }
    }
}

// Editor steps: a cursor move and a scroll.
void move_cursor(MemoryWindow& w, int new_cursor) {
    // The old byte is repainted before the cursor changes, since the draw takes its place from the
    // cursor. new_cursor must lie below bytes().
    memory_window_draw_cursor(w, kNormal);
    w.cursor = static_cast<uint16_t>(new_cursor);
    memory_window_draw_cursor(w, kCursor);
}

void scroll_to(MemoryWindow& w, unsigned new_top) {
    // The cast wraps both ways: top 0000h less 1 becomes FFFFh.
    w.top = static_cast<uint16_t>(new_top);
    memory_window_show(w);
    memory_window_draw_cursor(w, kCursor);
    memory_window_snapshot(w);
}

void step_right(MemoryWindow& w) {
    // At the last byte the dump moves by one byte, not by a row, and the cursor stays in its
    // corner.
    if (w.cursor < w.bytes() - 1) move_cursor(w, w.cursor + 1);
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
    // No snapshot follows, so a changed value still differs from the reference until something
    // takes a new one.
    if (v) write_byte(w.model->memory, address_at(w, w.cursor), *v & 0xFF);
    memory_window_show(w);
    memory_window_draw_cursor(w, kCursor);
}

// The editor reads a digit from the low byte of the key code alone, so these keys are told apart
// by their full code before that digit counts.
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
    // Over 3Ch, typing A stores ACh and keeps the cursor there; typing 5 then stores A5h and steps
    // right.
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

MemoryWindow* memory_window_create(DebuggerModel& model, const MemoryShape& shape, MemoryWindow* existing) {
    MemoryWindow* w = existing ? existing : new (std::nothrow) MemoryWindow;
    if (!w) return nullptr;
    w->model = &model;
    w->top = 0;
    w->cursor = 0;
    w->shape = shape;
    // The record can still be passed on: the drawing and editing calls check for memory and return
    // before they touch the screen.
    if (model.memory.unavailable) return w;
    const Rect& r = shape.rect;
    window_open(w->window, frames::raised, kNormal, r.top, r.left, r.bottom, r.right);
    draw_static_parts(*w);
    memory_window_show(*w);
    return w;
}

void memory_window_destroy(MemoryWindow* w, Disposal disposal) {
    if (!w) return;
    // The frame is a member of the record, so it is closed but not deleted on its own.
    window_destroy(&w->window, Disposal::keep_object);
    if (disposal == Disposal::delete_object) delete w;
}

void memory_window_refresh(MemoryWindow& w, Snapshot snapshot) {
    if (!has_memory(w)) return;
    draw_dump(w, true);
    // Comes after the draw: a snapshot taken earlier would leave no differences to show.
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
    put_byte(w, w.cursor, attribute);
    put_current(w, address_at(w, w.cursor));
}

void memory_window_edit(MemoryWindow& w) {
    // Without memory there is no window to draw in and nothing to edit.
    if (!has_memory(w)) return;
    static const std::string help =
        cp866::from_utf8(" Перемещение: PgUp,PgDn,Home,End,Up,Dn,Left,Right;    Адрес: Tab. ");
    // The cursor survives between edits; one that does not fit the view starts again at the first
    // byte.
    if (w.cursor >= w.bytes()) w.cursor = 0;
    const int n = per_row(w), all = w.bytes();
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
        // A half-typed byte is abandoned on a move, so the next digit is a high half again; Enter
        // leaves the pending half as it is.
        if (k != key::Enter && is_table_key(k)) nibble = 0;
        switch (k) {
        case key::Right: step_right(w); break;
        case key::Left:
            if (w.cursor > 0) move_cursor(w, w.cursor - 1);
            else scroll_to(w, w.top - 1u);
            break;
        case key::Up:
            if (w.cursor >= n) move_cursor(w, w.cursor - n);
            else scroll_to(w, w.top - unsigned(n));
            break;
        case key::Down:
            // With 68 bytes in rows of 4, offset 63 moves to 67, while 64 to 67 are the last row
            // and scroll the dump by a row.
            if (w.cursor < all - n) move_cursor(w, w.cursor + n);
            else scroll_to(w, w.top + unsigned(n));
            break;
        case key::PgUp: scroll_to(w, w.top - unsigned(all)); break;
        case key::PgDn: scroll_to(w, w.top + unsigned(all)); break;
        case key::Home:
            w.cursor = 0;
            scroll_to(w, 0);
            break;
        case key::End:
            // For 68 bytes the cursor is 67 and top is FFBCh, so it stands on FFFFh. It is set
            // first because scroll_to draws it.
            w.cursor = static_cast<uint16_t>(all - 1);
            scroll_to(w, 0x10000u - unsigned(all));
            break;
        case key::Tab:
        case key::ShiftTab: address_box(w); break;
        case key::Enter: value_box(w); break;
        default: break;
        }
    }
    memory_window_show(w);
}
