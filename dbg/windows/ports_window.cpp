/*
 * Shows three port latches and five processor flags as eight numbered items and lets the user edit
 * them. An item number from 1 to 8 picks its table row, its label and its value, which is read in
 * the same way from the live state and from the port snapshot in the model. Drawing compares the
 * two and paints differing items bright; the snapshot is renewed at chosen moments, so a change
 * stays visible until then. The editor paints the items first and the selected one over them.
 */
#include "dbg/windows/ports_window.h"

#include <new>
#include <string>

#include "base/cp866.h"
#include "dbg/windows/value_box.h"
#include "dbg/windows/window_text.h"
#include "emu/machine_state.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace {

// The window's home place. Rows and columns in the code are written for it, and dr and dc shift
// them: a window created at row 5, column 40 has dr 3 and dc 5, so port 80h goes from row 4 to row
// 7.
constexpr int kTop = 2, kLeft = 35, kBottom = 13, kRight = 53;
constexpr int kCellFirst = 36, kCellLast = 52;
constexpr uint8_t kNormal = 0x30, kChanged = 0x3F, kSelected = 0x17;
constexpr uint16_t kItems = 8;

// The eight items, by index - 1: three latches, then the flags as bits of F.
struct Item {
    const char* label;  // UTF-8
    int row;
    uint8_t flag_mask;  // 0 for a port
};

// clang-format off
const Item kItemTable[kItems] = {
    {"80h:",          4, 0},
    {"81h:",          5, 0},
    {"83h:",          6, 0},
    {"знака      S:", 8, flag::S},
    {"нуля       Z:", 9, flag::Z},
    {"доп.пер.  AC:", 10, flag::AC},
    {"переноса   C:", 11, flag::C},
    {"четности   P:", 12, flag::P},
};
// clang-format on

uint8_t latch_of(const MachineState& s, uint16_t item) {
    switch (item) {
    case 1: return s.port_80;
    case 2: return s.port_81;
    default: return s.port_83;
    }
}

// Gives write access for an edit. Numbers above 2 end at port 83h, so the caller checks for at
// most 3 first.
uint8_t* latch(MachineState& s, uint16_t item) {
    switch (item) {
    case 1: return &s.port_80;
    case 2: return &s.port_81;
    default: return &s.port_83;
    }
}

// An item's value in a state: a latch, or a flag as 0 or 1.
uint8_t value_of(const MachineState& s, uint16_t item) {
    if (item <= 3) return latch_of(s, item);
    return (s.F & kItemTable[item - 1].flag_mask) ? 1 : 0;
}

const std::string& label(uint16_t item) {
    static const std::string labels[kItems] = {
        cp866::from_utf8(kItemTable[0].label), cp866::from_utf8(kItemTable[1].label),
        cp866::from_utf8(kItemTable[2].label), cp866::from_utf8(kItemTable[3].label),
        cp866::from_utf8(kItemTable[4].label), cp866::from_utf8(kItemTable[5].label),
        cp866::from_utf8(kItemTable[6].label), cp866::from_utf8(kItemTable[7].label),
    };
    return labels[item - 1];
}

void draw_item(const PortsWindow& w, uint16_t item, uint8_t attribute) {
    const int row = kItemTable[item - 1].row + w.dr, dc = w.dc;
    uint8_t v = value_of(w.model->state, item);
    // Clears the row inside the frame first: eight binary digits from column 43 would otherwise
    // remain around the shorter hexadecimal value. It also carries the highlight across the full
    // width.
    scr_fill(make_cell(' ', attribute), row, kCellFirst + dc, row, kCellLast + dc);
    if (item <= 3) {
        put_text(row, 38 + dc, attribute, label(item));
        if (w.radix == 2) {
            put_bin8(row, 43 + dc, attribute, v);
        } else {
            put_hex(row, 45 + dc, attribute, v, 2);
            put_text(row, 47 + dc, attribute, "h");
        }
    } else {
        put_text(row, 37 + dc, attribute, label(item));
        scr_poke(row, 51 + dc, make_cell(v ? '1' : '0', attribute));
    }
}

void take_snapshot(PortsWindow& w) { w.model->snapshot_ports(); }

void draw_static_parts(const PortsWindow& w) {
    static const std::string heading = cp866::from_utf8("ПОРТЫ:");
    static const std::string bits = cp866::from_utf8("   Б и т ы :   ");
    const int dr = w.dr, dc = w.dc;
    put_text(3 + dr, 41 + dc, kNormal, heading);
    scr_poke(7 + dr, kLeft + dc, make_cell(0xC3, kNormal));
    scr_poke(7 + dr, 36 + dc, make_cell(0xC4, kNormal));
    put_text(7 + dr, 37 + dc, kNormal, bits);
    scr_poke(7 + dr, 52 + dc, make_cell(0xC4, kNormal));
    scr_poke(7 + dr, kRight + dc, make_cell(0xB6, kNormal));
}

// Enter: a port's value box (it shows the cursor for the edit), or a flag inverted.
void enter_on(PortsWindow& w) {
    static const std::string prompt = cp866::from_utf8("Значение порта:");
    if (w.selected <= 3) {
        std::optional<uint16_t> v = run_value_box({10, 28, 13, 52, 11, 33, prompt, 4, 37, 12, 5});
        if (v) *latch(w.model->state, w.selected) = static_cast<uint8_t>(*v);
    } else {
        // XOR with the single mask flips this flag and keeps the other bits of F.
        w.model->state.F ^= kItemTable[w.selected - 1].flag_mask;
    }
}

}  // namespace

PortsWindow* ports_window_create(DebuggerModel& model, int top, int left, PortsWindow* existing) {
    PortsWindow* w = existing ? existing : new (std::nothrow) PortsWindow;
    if (!w) return nullptr;
    w->model = &model;
    w->dr = top - kTop;
    w->dc = left - kLeft;
    window_open(w->window, frames::raised, kNormal, top, left, kBottom + w->dr, kRight + w->dc);
    draw_static_parts(*w);
    w->selected = 1;
    w->radix = 16;
    // Taken before the first draw, so no item starts bright. The radix must be set earlier, since
    // drawing reads it.
    take_snapshot(*w);
    ports_window_draw(*w, Snapshot::keep);
    return w;
}

void ports_window_destroy(PortsWindow* w, Disposal disposal) {
    if (!w) return;
    window_destroy(&w->window, Disposal::keep_object);
    if (disposal == Disposal::delete_object) delete w;
}

void ports_window_draw(PortsWindow& w, Snapshot snapshot) {
    for (uint16_t item = 1; item <= kItems; ++item)
        draw_item(w, item,
                  value_of(w.model->state, item) == value_of(w.model->snapshot.ports, item) ? kNormal : kChanged);
    // Comes after the comparison, so the changes are bright in this draw and normal in the next if
    // nothing else changes.
    if (snapshot == Snapshot::take) take_snapshot(w);
}

void ports_window_set_radix(PortsWindow& w, uint16_t radix) {
    // A radix other than 2 counts as 16.
    w.radix = radix == 2 ? 2 : 16;
    ports_window_draw(w, Snapshot::take);
}

void ports_window_edit(PortsWindow& w) {
    static const std::string help =
        cp866::from_utf8(" Перемещение: Up, Dn, Left, Right, Tab, Shift+Tab;    Изменение: Enter.");
    put_editor_help(help);
    w.selected = 1;
    ports_window_draw(w, Snapshot::take);
    draw_item(w, w.selected, kSelected);
    for (;;) {
        KeyCode k = kbd_read();
        if (k == key::Esc) break;
        bool named = true;
        switch (k) {
        case key::Tab:
        case key::Down: w.selected = w.selected >= kItems ? 1 : w.selected + 1; break;
        case key::ShiftTab:
        case key::Up: w.selected = w.selected <= 1 ? kItems : w.selected - 1; break;
        case key::Left: w.selected = 1; break;
        case key::Right: w.selected = kItems; break;
        case key::Enter: enter_on(w); break;
        default: named = false; break;
        }
        // Repaints the old selection too, so the highlight below has to follow. The snapshot is
        // kept so that edits stay bright while the editor runs, and a value set back to its old
        // one turns normal again.
        if (named) ports_window_draw(w, Snapshot::keep);
        draw_item(w, w.selected, kSelected);
    }
    // The last draw clears the highlight, shows the edits bright once more and makes them the new
    // reference.
    ports_window_draw(w, Snapshot::take);
}
