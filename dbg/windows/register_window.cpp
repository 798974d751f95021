#include "dbg/windows/register_window.h"

#include <new>
#include <string>

#include "base/cp866.h"
#include "dbg/windows/value_box.h"
#include "dbg/windows/window_text.h"
#include "emu/machine_state.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace {

constexpr int kTop = 16, kLeft = 5, kBottom = 22, kRight = 53;
constexpr uint8_t kNormal = 0x30, kChanged = 0x3F, kSelected = 0x17;

// Where each register stands, by register index.
struct RegisterCell {
    const char* label;
    int row, first, last;  // the cell
    int label_col, hex_col, bin_col;
    bool wide;  // 16-bit: always four hexadecimal digits
};

// clang-format off
constexpr RegisterCell kCells[reg::count] = {
    /* PC */ {"PC:", 21, 30, 52, 35, 42,  0, true},
    /* A  */ {"A:",  17,  6, 16,  6, 12,  8, false},
    /* F  */ {"F:",  17, 18, 28, 18, 24, 20, false},
    /* B  */ {"B:",  17, 30, 40, 30, 36, 32, false},
    /* C  */ {"C:",  17, 42, 52, 42, 48, 44, false},
    /* D  */ {"D:",  19,  6, 16,  6, 12,  8, false},
    /* E  */ {"E:",  19, 18, 28, 18, 24, 20, false},
    /* H  */ {"H:",  19, 30, 40, 30, 36, 32, false},
    /* L  */ {"L:",  19, 42, 52, 42, 48, 44, false},
    /* SP */ {"SP:", 21,  6, 28, 12, 20,  0, true},
};
// Where Up and Down lead, by register index.
//                          PC  A  F  B  C  D  E  H  L  SP
constexpr uint16_t kUp[]   = {7, 0, 1, 1, 1, 1, 2, 3, 4, 6};
constexpr uint16_t kDown[] = {1, 5, 6, 7, 8, 9, 9, 0, 0, 0};
// clang-format on

uint16_t value_of(const MachineState& s, int index) {
    switch (index) {
    case reg::PC: return s.PC;
    case reg::A: return s.A;
    case reg::F: return s.F;
    case reg::B: return s.B;
    case reg::C: return s.C;
    case reg::D: return s.D;
    case reg::E: return s.E;
    case reg::H: return s.H;
    case reg::L: return s.L;
    default: return s.SP;
    }
}

void store_value(MachineState& s, int index, uint16_t v) {
    uint8_t low = static_cast<uint8_t>(v);
    switch (index) {
    case reg::PC: s.PC = v; break;
    case reg::A: s.A = low; break;
    case reg::F: s.F = low; break;
    case reg::B: s.B = low; break;
    case reg::C: s.C = low; break;
    case reg::D: s.D = low; break;
    case reg::E: s.E = low; break;
    case reg::H: s.H = low; break;
    case reg::L: s.L = low; break;
    default: s.SP = v; break;
    }
}

void draw_cell(const RegisterWindow& w, int index, uint8_t attribute) {
    const RegisterCell& c = kCells[index];
    const int row = c.row + w.dr, dc = w.dc;
    uint16_t v = value_of(w.model->state, index);
    scr_fill(make_cell(' ', attribute), row, c.first + dc, row, c.last + dc);
    put_text(row, c.label_col + dc, attribute, c.label);
    if (c.wide) {
        put_hex(row, c.hex_col + dc, attribute, v, 4);
        put_text(row, c.hex_col + 4 + dc, attribute, "h");
    } else if (w.radix == 2) {
        put_bin8(row, c.bin_col + dc, attribute, static_cast<uint8_t>(v));
    } else {
        put_hex(row, c.hex_col + dc, attribute, v, 2);
        put_text(row, c.hex_col + 2 + dc, attribute, "h");
    }
}

void take_snapshot(RegisterWindow& w) { w.model->snapshot_registers(); }

void draw_grid(const RegisterWindow& w) {
    // Drawn at the kit's places, moved by the window's offset.
    const auto poke = [&w](int row, int col, uint8_t ch) { scr_poke(row + w.dr, col + w.dc, make_cell(ch, kNormal)); };
    for (int row : {18, 20}) {
        poke(row, kLeft, 0xC3);
        scr_fill(make_cell(0xC4, kNormal), row + w.dr, kLeft + 1 + w.dc, row + w.dr, kRight - 1 + w.dc);
        poke(row, kRight, 0xB6);
    }
    for (int col : {17, 29, 41}) {
        poke(kTop, col, 0xC2);
        for (int row = kTop + 1; row <= 19; ++row) poke(row, col, 0xB3);
        poke(18, col, 0xC5);
    }
    poke(20, 17, 0xC1);
    poke(20, 29, 0xC5);
    poke(20, 41, 0xC1);
    poke(21, 29, 0xB3);
    poke(kBottom, 29, 0xCF);
}

// The processor model on the bottom frame's left half, so the screen always
// says which one runs.
void draw_model_label(const RegisterWindow& w) {
    static const std::string kit = cp866::from_utf8("╡Модель: комплект╞");
    static const std::string exact = cp866::from_utf8("╡Модель: КР580ВМ80А╞");
    const int row = kBottom + w.dr;
    scr_fill(make_cell(0xCD, kNormal), row, kLeft + 1 + w.dc, row, 28 + w.dc);
    put_text(row, kLeft + 2 + w.dc, kNormal, w.model->cpu == CpuModel::exact ? exact : kit);
}

void value_box(RegisterWindow& w) {
    static const std::string prompt = cp866::from_utf8("Значение регистра:");
    std::optional<uint16_t> v = run_value_box({10, 28, 13, 52, 11, 32, prompt, 4, 37, 12, 5});
    if (v) store_value(w.model->state, w.selected, *v);
}

}  // namespace

RegisterWindow* register_window_create(DebuggerModel& model, int top, int left, RegisterWindow* existing) {
    RegisterWindow* w = existing ? existing : new (std::nothrow) RegisterWindow;
    if (!w) return nullptr;
    w->model = &model;
    w->dr = top - kTop;
    w->dc = left - kLeft;
    window_open(w->window, frames::raised, kNormal, top, left, kBottom + w->dr, kRight + w->dc);
    draw_grid(*w);
    w->selected = reg::A;
    w->radix = 16;
    take_snapshot(*w);
    register_window_draw(*w, Snapshot::keep);
    return w;
}

void register_window_destroy(RegisterWindow* w, Disposal disposal) {
    if (!w) return;
    window_destroy(&w->window, Disposal::keep_object);
    if (disposal == Disposal::delete_object) delete w;
}

void register_window_draw(RegisterWindow& w, Snapshot snapshot) {
    for (int i = 0; i < reg::count; ++i)
        draw_cell(w, i, value_of(w.model->state, i) == value_of(w.model->snapshot.registers, i) ? kNormal : kChanged);
    draw_model_label(w);
    if (snapshot == Snapshot::take) take_snapshot(w);
}

void register_window_set_radix(RegisterWindow& w, uint16_t radix) {
    w.radix = radix == 2 ? 2 : 16;
    register_window_draw(w, Snapshot::take);
}

void register_window_edit(RegisterWindow& w) {
    static const std::string help =
        cp866::from_utf8(" Перемещение : Up, Dn, Left, Right, Tab, Sift+Tab;    Изменение: Enter.");
    put_editor_help(help);
    w.selected = reg::A;
    register_window_draw(w, Snapshot::take);
    draw_cell(w, w.selected, kSelected);
    for (;;) {
        KeyCode k = kbd_read();
        if (k == key::Esc) break;
        bool named = true;
        switch (k) {
        case key::Tab:
        case key::Right: w.selected = w.selected == reg::SP ? reg::PC : w.selected + 1; break;
        case key::ShiftTab:
        case key::Left: w.selected = w.selected == reg::PC ? reg::SP : w.selected - 1; break;
        case key::Up: w.selected = kUp[w.selected]; break;
        case key::Down: w.selected = kDown[w.selected]; break;
        case key::Enter: value_box(w); break;
        default: named = false; break;
        }
        if (named) register_window_draw(w, Snapshot::keep);
        draw_cell(w, w.selected, kSelected);
    }
    register_window_draw(w, Snapshot::take);
}
