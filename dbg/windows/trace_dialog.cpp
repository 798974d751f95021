/*
 * Edits a copy of the trace options in a modal text-mode dialog. trace_dialog_create copies the
 * options in and paints everything, trace_dialog_run changes the copy key by key and repaints, and
 * trace_dialog_destroy closes the window. The copy reaches the caller's options only through
 * store, on Enter outside the Cansel button, so Esc or Cansel changes nothing. The options must
 * outlive the run, because the dialog keeps a pointer to them.
 */
#include "dbg/windows/trace_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/cp866.h"
#include "dbg/windows/window_text.h"

namespace {

// The first four values double as indexes into values and check_text, so they must stay 0 to 3.
enum Focus : uint16_t { kFirstBox = 0, kLastBox = 3, kBar = 4, kOk = 5, kCansel = 6 };

constexpr uint8_t kFull = 0xDB;   // █
constexpr uint8_t kEmpty = 0xFE;  // ■
constexpr uint8_t kMark = 0xFB;   // √
constexpr uint8_t kRight = 0x10;  // ►
constexpr uint8_t kLeft = 0x11;   // ◄
constexpr uint8_t kButtonAttr = 0x30;

// The order must match values and the switches array in trace_dialog_create. The mark in each text
// is a placeholder that set_mark overwrites.
const char* const kBoxTexts[4] = {
    "[√]   Отображать значения портов",
    "[√]   Отображать значения памяти",
    "[√]   Отображать знач. регистров",
    "[√]   Отображать текущую команду",
};

// CP866 bytes at (row, col) in attr, one cell each.
void put(int row, int col, const uint8_t* s, size_t n, uint8_t attr) {
    for (size_t i = 0; i < n; ++i) scr_poke(row, col + static_cast<int>(i), make_cell(s[i], attr));
}

void put(int row, int col, const std::string& cp, uint8_t attr) {
    put(row, col, reinterpret_cast<const uint8_t*>(cp.data()), cp.size(), attr);
}

// A 12-cell button: either "►" + inner + "◄" or the plain 12-character text.
void put_button(int row, int col, bool arrows, const char* inner10, const char* plain12, uint8_t attr) {
    if (arrows) {
        scr_poke(row, col, make_cell(kRight, attr));
        put(row, col + 1, std::string(inner10), attr);
        scr_poke(row, col + 11, make_cell(kLeft, attr));
    } else {
        put(row, col, std::string(plain12), attr);
    }
}

// A delay of 7 fills cells 0 to 6 and leaves the other 28 empty; 35 fills the whole bar.
void build_bar(TraceOptionsDialog& d) {
    for (int i = 0; i < kTraceDelayMax; ++i) d.bar[i] = i < d.values[4] ? kFull : kEmpty;
}

// Index 1 lies between the brackets because the text is already CP866, one byte per character.
void set_mark(TraceOptionsDialog& d, int i) { d.check_text[i][1] = d.values[i] ? kMark : ' '; }

void draw_rate(const TraceOptionsDialog& d) {
    char text[64];
    // The fixed width of five lets a shorter number paint over a longer one: after 1000 the rate
    // 500 is written with two leading blanks. The buffer must hold UTF-8, two bytes per Cyrillic
    // letter, 55 bytes in all for a uint16_t rate.
    std::snprintf(text, sizeof text, "Реальное время: %5u кГц  (PgUp, PgDn)", static_cast<unsigned>(d.real_time_khz));
    put_utf8(d.window.bottom - 1, d.window.left + 4, text, d.normal_attribute);
}

// The next preset rate up (+1) or down (-1) from the dialog's.
void step_rate(TraceOptionsDialog& d, int direction) {
    const int n = static_cast<int>(sizeof kRealTimeRates / sizeof kRealTimeRates[0]);
    // Both scans rely on the table ascending, and the rate need not be in it: from 1500, up gives
    // 2000 and down gives 1000. At either end nothing matches and the rate stays.
    if (direction > 0) {
        for (int i = 0; i < n; ++i)
            if (kRealTimeRates[i] > d.real_time_khz) {
                d.real_time_khz = kRealTimeRates[i];
                return;
            }
    } else {
        for (int i = n - 1; i >= 0; --i)
            if (kRealTimeRates[i] < d.real_time_khz) {
                d.real_time_khz = kRealTimeRates[i];
                return;
            }
    }
}

void draw_controls(const TraceOptionsDialog& d) {
    const int top = d.window.top, left = d.window.left, right = d.window.right, bottom = d.window.bottom;
    draw_rate(d);
    for (int i = 0; i < 4; ++i) {
        uint8_t attr = d.focus == i ? d.focused_attribute : d.normal_attribute;
        const uint8_t* text = d.check_text[i];
        put(top + 3 + i, left + 6, text, std::strlen(reinterpret_cast<const char*>(text)), attr);
    }
    put(top + 10, left + 5, d.bar, kTraceDelayMax, d.focus == kBar ? d.focused_attribute : d.normal_attribute);
    const int row = bottom - 2;
    // Ok wears the arrows whenever Cansel lacks the focus, even while a box or the bar has it,
    // since Enter then confirms.
    if (d.focus == kCansel) {
        put_button(row, left + 6, false, "", "     Ok     ", kButtonAttr);
        put_button(row, right - 19, true, "  Cansel  ", "", d.focused_attribute);
    } else {
        put_button(row, left + 6, true, "    Ok    ", "", d.focus == kOk ? d.focused_attribute : kButtonAttr);
        put_button(row, right - 19, false, "", "   Cansel   ", kButtonAttr);
    }
}

void draw_static(const TraceOptionsDialog& d) {
    const int top = d.window.top, left = d.window.left, right = d.window.right, bottom = d.window.bottom;
    const uint8_t attr = d.normal_attribute;
    scr_set_attr(attr);
    put_utf8(top + 1, left + 13, "Параметры анимации.", attr);
    window_draw_frame(frames::single, top + 2, left + 3, top + 7, right - 4);
    put_utf8(top + 8, left + 12, "  Величина задержки  ", attr);
    window_draw_frame(frames::single, bottom - 6, left + 3, bottom - 4, right - 4);
    for (int c : {left + 12, left + 22, left + 32}) {
        scr_poke(bottom - 6, c, make_cell(0xC2, attr));  // ┬
        scr_poke(bottom - 4, c, make_cell(0xC1, attr));  // ┴
    }
    for (int i = 0; i < 4; ++i) {
        const uint8_t* text = d.check_text[i];
        put(top + 3 + i, left + 6, text, std::strlen(reinterpret_cast<const char*>(text)), attr);
    }
}

void draw_help_line() {
    // Blanks in attribute 17h clear the row first; the two texts cover columns 0 to 48 and 51 to
    // 73.
    scr_fill(0x1720, scr_last_row(), 0, scr_last_row(), scr_cols() - 1);
    put_utf8(scr_last_row(), 0, " Используйте : Up, Dn, Left, Right, Tab, Sift+Tab,", 0x17);
    put_utf8(scr_last_row(), 51, "Space, Enter, <+>, <->.", 0x1E);
}

// One step of the delay, ignored beyond 0 … 35.
void step_delay(TraceOptionsDialog& d, int delta) {
    // The sum is taken in int so that 0 - 1 gives -1 and is refused, where uint16_t would wrap to
    // 65535.
    int v = d.values[4] + delta;
    if (v < 0 || v > kTraceDelayMax) return;
    d.values[4] = static_cast<uint16_t>(v);
    build_bar(d);
}

bool is_box(uint16_t focus) { return focus <= kLastBox; }

void store(const TraceOptionsDialog& d) {
    TraceOptions& o = *d.options;
    o.show_ports = d.values[0];
    o.show_memory = d.values[1];
    o.show_registers = d.values[2];
    o.show_current_instruction = d.values[3];
    o.trace_delay = d.values[4];
    o.real_time_khz = d.real_time_khz;
}

}  // namespace

TraceOptionsDialog* trace_dialog_create(TraceOptions& options, TraceOptionsDialog* existing) {
    TraceOptionsDialog* d = existing ? existing : new (std::nothrow) TraceOptionsDialog;
    // Checked before the screen is touched, so a failed allocation leaves no open window.
    if (!d) return nullptr;
    d->options = &options;
    window_open(d->window, frames::single, 0x17, 5, 13, 20, 58);
    draw_help_line();

    d->focus = kFirstBox;
    d->focused_attribute = 0x0F;
    d->normal_attribute = 0x17;
    const uint16_t switches[4] = {options.show_ports, options.show_memory, options.show_registers,
                                  options.show_current_instruction};
    for (int i = 0; i < 4; ++i) {
        d->values[i] = switches[i] ? 1 : 0;
        std::string text = cp866::from_utf8(kBoxTexts[i]);
        // Clearing first and copying at most 39 bytes keeps a NUL at the end, which the strlen
        // calls in the drawing code need, also when an existing dialog is reused.
        std::memset(d->check_text[i], 0, sizeof d->check_text[i]);
        std::memcpy(d->check_text[i], text.data(), std::min(text.size(), sizeof d->check_text[i] - 1));
        set_mark(*d, i);
    }
    d->values[4] = trace_delay_in_range(options.trace_delay);
    build_bar(*d);
    d->real_time_khz = options.real_time_khz ? options.real_time_khz : kRealTimeDefaultKhz;

    draw_static(*d);
    draw_controls(*d);
    return d;
}

bool trace_dialog_run(TraceOptionsDialog* d) {
    if (!d) return false;
    for (;;) {
        const KeyCode k = kbd_read();
        uint16_t& f = d->focus;
        switch (k) {
        // Tab treats the four boxes as one stop: box, bar, Ok, Cansel, then the first box again.
        case key::Tab: f = is_box(f) ? kBar : f == kBar ? kOk : f == kOk ? kCansel : kFirstBox; break;
        // The reverse round: coming back from the bar lands on the first box, whichever box was
        // left.
        case key::ShiftTab: f = is_box(f) ? kCansel : f == kBar ? kFirstBox : f == kOk ? kBar : kOk; break;
        case key::Down:
            if (is_box(f)) f = f == kLastBox ? kFirstBox : f + 1;
            else if (f == kBar) step_delay(*d, -1);
            break;
        case key::Up:
            if (is_box(f)) f = f == kFirstBox ? kLastBox : f - 1;
            else if (f == kBar) step_delay(*d, +1);
            break;
        case key::Right:
        case key::Left:
            if (f == kBar) step_delay(*d, k == key::Right ? +1 : -1);
            else if (f == kOk || f == kCansel) f = f == kOk ? kCansel : kOk;
            break;
        case key::KeypadPlus:
        case key::KeypadMinus:
            if (f == kBar) step_delay(*d, k == key::KeypadPlus ? +1 : -1);
            break;
        case key::PgUp:
        case key::PgDn: step_rate(*d, k == key::PgUp ? +1 : -1); break;
        case key::Space:
            if (is_box(f)) {
                d->values[f] = d->values[f] ? 0 : 1;
                set_mark(*d, f);
            }
            break;
        case key::Enter:
            if (f == kCansel) return false;
            store(*d);
            return true;
        case key::Esc: return false;
        default: break;
        }
        // Runs after every key that does not return, even one without effect, so the cases need
        // not draw.
        draw_controls(*d);
    }
}

void trace_dialog_destroy(TraceOptionsDialog* d, Disposal disposal) {
    if (!d) return;
    // The window is part of the dialog, so it is closed before the memory goes. Without
    // delete_object the memory stays with the caller.
    window_close(d->window);
    if (disposal == Disposal::delete_object) delete d;
}
