/*
 * Shows a modal about box and waits for Esc. Its lines are encoded during compilation; about_line
 * decodes one at run time, and about_show copies them all into the box record and draws from
 * there. The window is still open when about_show returns, so about_destroy has to follow.
 */
#include "dbg/windows/about_box.h"

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "base/cp866.h"
#include "dbg/windows/window_text.h"

namespace {

using Line = std::array<uint8_t, kAboutWidth>;

constexpr int kInterior = kAboutWidth - 3;  // between the two edges; the last column lies beyond the box
constexpr uint8_t kEdge = 0xBA;             // ║

// The CP866 byte of the characters the about text uses: ASCII and Cyrillic.
consteval uint8_t cp866_byte(char32_t c) {
    if (c < 0x80) return static_cast<uint8_t>(c);
    if (c >= U'А' && c <= U'п') return static_cast<uint8_t>(0x80 + (c - U'А'));
    // Lower case is split because CP866 keeps pseudographics at B0h-DFh: п ends the first run at
    // AFh, р starts the second at E0h.
    if (c >= U'р' && c <= U'я') return static_cast<uint8_t>(0xE0 + (c - U'р'));
    if (c == U'Ё') return 0xF0;
    if (c == U'ё') return 0xF1;
    // Reaching a throw in a consteval function stops the build, so a bad character cannot get into
    // the table.
    throw "about text: a character outside ASCII and Cyrillic";
}

// One line as the program keeps it: the text centred between the box's
// edges, the character at column j XORed with j. Only this form reaches the
// binary.
consteval Line scramble(std::string_view utf8) {
    uint8_t text[kInterior] = {};
    int n = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = cp866::decode_utf8(utf8, i);
        if (n == kInterior) throw "about text: a line longer than the box";
        text[n++] = cp866_byte(c);
    }
    Line plain{};
    for (auto& ch : plain) ch = ' ';
    plain[0] = kEdge;
    plain[kInterior + 1] = kEdge;
    // An odd spare column goes to the right: 5 spare give 2 before the text and 3 after.
    const int pad = (kInterior - n) / 2;
    for (int j = 0; j < n; ++j) plain[1 + pad + j] = text[j];
    Line out{};
    for (int j = 0; j < kAboutWidth; ++j) out[j] = static_cast<uint8_t>(plain[j] ^ j);
    return out;
}

// clang-format off
constexpr Line kLines[kAboutLines] = {
    scramble(""),
    scramble("Комплект разработчика для КР580ВМ80А"),
    scramble("ассемблер mras и отладчик-симулятор mrdb"),
    scramble(""),
    scramble("Версия 1.00b"),
    scramble("(c) 1995, авторы комплекта"),
    scramble(""),
    scramble("Пишите программы на ассемблере КР580ВМ80А"),
    scramble("и отлаживайте их шаг за шагом."),
    scramble(""),
    scramble("Спасибо, что пользуетесь комплектом!"),
};
// clang-format on

}  // namespace

void about_line(int i, char out[kAboutWidth + 1]) {
    // Clears one byte more than the line, which leaves the terminating zero; an index out of range
    // gives an empty string.
    std::memset(out, 0, kAboutWidth + 1);
    if (i < 0 || i >= kAboutLines) return;
    for (int j = 0; j < kAboutWidth; ++j) out[j] = static_cast<char>(kLines[i][j] ^ j);
}

// Returns nullptr, with nothing drawn, when no record can be allocated.
AboutBox* about_show(AboutBox* existing) {
    AboutBox* box = existing ? existing : new (std::nothrow) AboutBox;
    if (!box) return nullptr;
    for (int i = 0; i < kAboutLines; ++i) about_line(i, box->lines[i]);
    window_open(box->window, frames::about, 0x1E, 6, 13, 19, 69);
    scr_fill(0x1720, scr_last_row(), 0, scr_last_row(), scr_cols() - 1);
    put_utf8(scr_last_row(), 25, "Для продолжения нажмите ESC.", 0x1F);
    for (int i = 0; i < kAboutLines; ++i)
        for (int j = 0; j < kAboutWidth; ++j)
            scr_poke(box->window.top + 1 + i, box->window.left + j,
                     make_cell(static_cast<uint8_t>(box->lines[i][j]), 0x1E));
    // Other keys are read and dropped.
    while (con_read_key() != 0x001B) {}
    return box;
}

// Accepts nullptr, as about_show may return it. Use delete_object only for a record made with new,
// not for caller's storage passed as `existing`.
void about_destroy(AboutBox* box, Disposal disposal) {
    if (!box) return;
    window_close(box->window);
    if (disposal == Disposal::delete_object) delete box;
}
