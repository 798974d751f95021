/*
 * Draws the picker's parts from the FilePicker record into screen cells. Entries and labels are
 * placed relative to first_entry and first_drive, so those must be set before a draw. The whole
 * list and the whole strip come out without highlight or cursor, which the caller draws
 * afterwards. Only the path drawing writes to the record, keeping the shown text in path_display.
 * The retry box also reads keys and returns only when it has an answer.
 */
#include <string>

#include "base/cp866.h"
#include "tui/file_picker_state.h"

namespace {

constexpr uint8_t kAttr = 0x17, kCurrentDriveAttr = 0x1F;
constexpr int kStripCol = kPickerLeft + 13;  // first drive label
constexpr int kListRow = kPickerTop + 3;
constexpr int kColumnSplit1 = kPickerLeft + 14, kColumnSplit2 = kPickerLeft + 28;

// CP866 text written cell by cell, so that nothing wraps or scrolls.
void put_text(int row, int col, std::string_view text, uint8_t attr) {
    // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed.
    for (unsigned char ch : text) scr_poke(row, col++, make_cell(ch, attr));
}

// A divider across the window: ends, filling, and the two column marks.
void divider(int row, uint8_t left, uint8_t fill, uint8_t right, uint8_t mark) {
    scr_poke(row, kPickerLeft, make_cell(left, kAttr));
    for (int c = kPickerLeft + 1; c < kPickerRight; ++c) scr_poke(row, c, make_cell(fill, kAttr));
    scr_poke(row, kPickerRight, make_cell(right, kAttr));
    if (mark) {
        scr_poke(row, kColumnSplit1, make_cell(mark, kAttr));
        scr_poke(row, kColumnSplit2, make_cell(mark, kAttr));
    }
}

// Slots run down one column and then on to the next: slot 23 is at row 5 + 3 = 8, column 15 + 28 =
// 43.
void slot_position(int slot, int& row, int& col) {
    row = kListRow + slot % 10;
    col = kPickerLeft + 1 + 14 * (slot / 10);
}

}  // namespace

void picker_draw_frame(const FilePicker&) {
    divider(kPickerTop + 2, 0xCC, 0xCD, 0xB9, 0xD1);
    for (int r = kListRow; r < kListRow + 10; ++r) {
        scr_poke(r, kColumnSplit1, make_cell(0xB3, kAttr));
        scr_poke(r, kColumnSplit2, make_cell(0xB3, kAttr));
    }
    divider(kPickerBottom - 4, 0xC7, 0xC4, 0xB6, 0xC1);
    divider(kPickerBottom - 2, 0xC7, 0xC4, 0xB6, 0);
}

void picker_draw_label(const FilePicker& p, int label, uint8_t attr) {
    int shown = label - p.first_drive;
    if (!p.labels || label < 0 || label >= p.drive_count || shown < 0 || shown >= kStripLabels) return;
    put_text(kPickerTop + 1, kStripCol + 3 * shown, p.labels[label].text, attr);
}

void picker_draw_strip(const FilePicker& p) {
    int row = kPickerTop + 1;
    put_text(row, kPickerLeft + 2, "Drive:", kAttr);
    put_text(row, kStripCol, std::string(3 * kStripLabels, ' '), kAttr);
    for (int i = 0; i < kStripLabels && p.first_drive + i < p.drive_count; ++i) {
        int label = p.first_drive + i;
        picker_draw_label(p, label, label == p.current_drive ? kCurrentDriveAttr : kAttr);
    }
    scr_poke(row, kPickerLeft + 11, make_cell(p.first_drive > 0 ? 0x11 : ' ', kAttr));
    // first_drive + 6 is the last label that fits: with nine drives and first_drive 2 that is
    // label 8, the last one, so the mark is blank.
    scr_poke(row, kPickerLeft + 36, make_cell(p.first_drive + 6 < p.drive_count - 1 ? 0x10 : ' ', kAttr));
}

void picker_draw_entry(const FilePicker& p, int entry, uint8_t attr) {
    int slot = entry - p.first_entry;
    if (entry < 0 || entry >= p.entry_count || slot < 0 || slot >= kListSlots) return;
    int row, col;
    slot_position(slot, row, col);
    put_text(row, col, p.entries[entry].display, attr);
}

void picker_draw_list(const FilePicker& p) {
    const std::string blank(kDisplayNameWidth, ' ');
    for (int slot = 0; slot < kListSlots; ++slot) {
        int row, col;
        slot_position(slot, row, col);
        // Blanked first, so that slots past the end of a shorter list lose their old names.
        put_text(row, col, blank, kAttr);
        picker_draw_entry(p, p.first_entry + slot, kAttr);
    }
}

void picker_draw_path(FilePicker& p) {
    std::string text = fs_screen_text(p.path);
    // A text of exactly 39 characters is shortened too. The start and the end are kept, and 20 + 3
    // + 15 + 1 gives the full width of 39.
    if (text.size() < kPathDisplayWidth) text.resize(kPathDisplayWidth, ' ');
    else text = text.substr(0, 20) + "..." + text.substr(text.size() - 15) + " ";
    text.copy(p.path_display, kPathDisplayWidth);
    p.path_display[kPathDisplayWidth] = 0;
    put_text(kPickerTop + 14, kPickerLeft + 2, p.path_display, kAttr);
}

void picker_draw_help_line(const FilePicker& p) {
    scr_fill(make_cell(' ', kAttr), scr_last_row(), 0, scr_last_row(), scr_cols() - 1);
    put_text(scr_last_row(), 0, p.help_line.substr(0, kScreenCols), kAttr);
}

bool picker_retry_box(const FilePicker& p, int right) {
    constexpr int top = 7, left = 7, bottom = 9;
    Cell* saved = box_open(frames::single, 0x47, top, left, bottom, right);
    // The text starts in column 9 and ends before the border: with right at 67 it has 58
    // characters, columns 9 to 66.
    if (saved) put_text(8, 9, std::string_view(p.retry_message).substr(0, right - 9), 0x47);
    uint16_t k;
    do k = con_read_key();
    while (k != 0x000D && k != 0x001B);
    box_close(saved, top, left, bottom, right);
    return k == 0x000D;
}
