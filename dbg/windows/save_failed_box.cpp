#include "dbg/windows/save_failed_box.h"

#include "dbg/windows/window_text.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {
constexpr uint8_t kErrorAttr = 0x4B;  // as the help viewer's error box
constexpr int kTop = 7, kLeft = 15, kBottom = 11, kRight = 65;
}  // namespace

void show_save_failed_box() {
    Cell* saved = box_open(frames::raised, kErrorAttr, kTop, kLeft, kBottom, kRight);
    put_utf8(kTop + 1, kLeft + 3, "Не удалось сохранить состояние в mrdb.cfg,", kErrorAttr);
    put_utf8(kTop + 2, kLeft + 3, "прежний файл остался без изменений.", kErrorAttr);
    put_utf8(kTop + 3, kLeft + 8, "    Нажмите любую клавишу.", kErrorAttr);
    con_read_key();
    box_close(saved, kTop, kLeft, kBottom, kRight);
}
