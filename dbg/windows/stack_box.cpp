#include "dbg/windows/stack_box.h"

#include <cstdio>

#include "base/cp866.h"
#include "dbg/windows/symbol_text.h"
#include "dbg/windows/window_text.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

constexpr int kTop = 4, kLeft = 22, kRight = 55;
constexpr int kBottom = kTop + kStackWords + 3;
constexpr int kWidth = kRight - kLeft - 3;  // characters of a line
constexpr uint8_t kAttribute = 0x1F;

}  // namespace

std::string stack_box_line(const DebuggerModel& model, int i) {
    const auto address = static_cast<uint16_t>(model.state.SP + 2 * i);
    const uint16_t word =
        pair(read_byte(model.memory, static_cast<uint16_t>(address + 1)), read_byte(model.memory, address));
    char text[32];
    std::snprintf(text, sizeof text, "SP+%02X  %04X: %04X ", 2 * i, address, word);
    std::string line = text;
    if (const Symbol* label = label_at(model.symbols, word)) line += symbol_screen_text(label->name);
    if (static_cast<int>(line.size()) > kWidth) line.resize(kWidth);
    return line;
}

void stack_box_run(const DebuggerModel& model) {
    static const std::string title = cp866::from_utf8(" Стек ");
    static const std::string help = cp866::from_utf8("Esc - закрыть");
    Cell* saved = box_open(frames::single, kAttribute, kTop, kLeft, kBottom, kRight);
    put_text(kTop, kLeft + (kRight - kLeft - static_cast<int>(title.size())) / 2 + 1, kAttribute, title);
    for (int i = 0; i < kStackWords; ++i) put_text(kTop + 1 + i, kLeft + 2, kAttribute, stack_box_line(model, i));
    put_text(kBottom - 1, kLeft + 2, kAttribute, help);
    while (kbd_read() != key::Esc) {}
    box_close(saved, kTop, kLeft, kBottom, kRight);
}
