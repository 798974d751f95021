// The file picker: setting up, reading directories, and the two key loops
// (the entry list and the drive strip).
#include "tui/file_picker.h"

#include <new>
#include <vector>

#include "base/cp866.h"
#include "tui/file_picker_state.h"

namespace {

constexpr uint8_t kAttr = 0x17, kHighlight = 0x07, kDriveCursor = 0x0F, kRefusedDrive = 0x37;
// Right edge of the retry box, one for each of the two requests in read_directory; it also limits
// how much of the message fits.
constexpr int kCwdBoxRight = 67, kSearchBoxRight = 65;

// Runs a file-service request; while it raises the disk-error flag the
// retry box asks whether to try again. False when it failed for good.
template <class Op>
bool guarded(const FilePicker& p, int box_right, Op op) {
    for (;;) {
        bool ok = op();
        if (!fs_disk_error()) return ok;
        bool retry = picker_retry_box(p, box_right);
        // Cleared after either answer, so that a request given up here does not leave the flag up
        // for the next one.
        fs_clear_disk_error();
        if (!retry) return false;
    }
}

void take_entries(FilePicker& p, const std::vector<DirEntry>& list) {
    p.entry_count = 0;
    for (const DirEntry& e : list) {
        if (p.entry_count == kMaxEntries) break;
        PickerEntry& slot = p.entries[p.entry_count++];
        fs_display_name(e).copy(slot.display, kDisplayNameWidth);
        slot.display[kDisplayNameWidth] = 0;
        slot.attribute = e.is_dir ? kAttrDirectory : kAttrFile;
        slot.name = e.name;
    }
}

// Lists the current drive's directory. A directory that gives nothing falls
// back to the start drive at the start directory; when that gives nothing
// either, the picker has failed.
void read_directory(FilePicker& p) {
    // At most two passes. When the first gives nothing, the saved strip position, the start drive
    // and the start directory are put back and the second pass lists those. When that gives
    // nothing either, pass is 1 and failed is set.
    for (int pass = 0;; ++pass) {
        guarded(p, kCwdBoxRight, [&] { return fs_current_dir(p.fs, p.path); });
        std::vector<DirEntry> list;
        bool found = guarded(p, kSearchBoxRight, [&] { return fs_list_dir(p.path, p.extension, list); });
        if (found && !list.empty()) {
            take_entries(p, list);
            return;
        }
        p.entry_count = 0;
        p.current_drive = p.saved_drive;
        p.first_drive = p.saved_first_drive;
        if (p.shown) picker_draw_strip(p);
        // When the empty listing already was the start directory, a second pass would only ask the
        // same again.
        bool at_start = p.fs.current == p.start_drive && p.path == p.start_dir;
        if (pass > 0 || at_start || !fs_set_drive(p.fs, p.start_drive) || !fs_change_dir(p.fs, p.start_dir)) {
            p.failed = 1;
            return;
        }
    }
}

// The list from entry 0 after a new directory was read.
void show_new_list(FilePicker& p) {
    p.first_entry = p.selected = 0;
    picker_draw_list(p);
    picker_draw_path(p);
    if (p.entry_count > 0) picker_draw_entry(p, 0, kHighlight);
}

// Tries each drive by making it current and gives a label only to those that accept. Label and
// drive numbers can therefore differ: when drives 0, 2 and 3 accept, drive_numbers holds 0, 2, 3
// and label 1 stands for drive 2.
void build_drive_strip(FilePicker& p) {
    for (int d = 0; d < kDriveCount; ++d) {
        if (!fs_set_drive(p.fs, d) || p.fs.current != d) continue;
        DriveLabel& label = p.labels[p.drive_count];
        label.text[0] = ' ';
        label.text[1] = p.fs.drives[d].letter;
        label.text[2] = ' ';
        label.text[3] = 0;
        p.drive_numbers[p.drive_count] = d;
        if (d == p.start_drive) {
            p.current_drive = p.drive_count;
            // Puts the start drive fourth in the strip where it can: label 5 gives first_drive 2,
            // so labels 2 to 8 are in view. Labels 0 to 3 give 0.
            p.first_drive = p.current_drive > 2 ? p.current_drive - 3 : 0;
        }
        ++p.drive_count;
    }
    // The loop leaves the last accepted drive current; read_directory, which comes next, asks for
    // the current directory and needs the start drive.
    fs_set_drive(p.fs, p.start_drive);
    p.saved_drive = p.current_drive;
    p.saved_first_drive = p.first_drive;
}

// Moves the highlight to a new selection; a new first entry redraws the list.
void move_to(FilePicker& p, int first, int selected) {
    // A redrawn list is plain throughout, which also wipes the old highlight. Without a scroll the
    // old entry must be drawn plain before selected changes.
    if (first != p.first_entry) {
        p.first_entry = first;
        p.selected = selected;
        picker_draw_list(p);
    } else {
        picker_draw_entry(p, p.selected, kAttr);
        p.selected = selected;
    }
    picker_draw_entry(p, p.selected, kHighlight);
}

void key_up(FilePicker& p) {
    if (p.selected <= 0) return;
    int first = p.selected == p.first_entry ? p.first_entry - 1 : p.first_entry;
    move_to(p, first, p.selected - 1);
}

void key_down(FilePicker& p) {
    if (p.selected >= p.entry_count - 1) return;
    int first = p.selected == p.first_entry + kListSlots - 1 ? p.first_entry + 1 : p.first_entry;
    move_to(p, first, p.selected + 1);
}

// Moves one column, ten entries, to the right, but not past the last entry. From the third column
// the list scrolls: with 45 entries, first_entry 0 and selected 25 become 10 and 35. Then 10 + 40
// is more than 45, so the next press gives 15 and 44, a full window that ends at the last entry.
void key_right(FilePicker& p) {
    int count = p.entry_count, last = count - 1;
    if (p.selected >= last) return;
    if ((p.selected - p.first_entry) / 10 < 2)
        move_to(p, p.first_entry, p.selected + 10 <= last ? p.selected + 10 : last);
    else if (p.first_entry + 40 <= count) move_to(p, p.first_entry + 10, p.selected + 10);
    else if (count > kListSlots) move_to(p, count - kListSlots, last);
    else move_to(p, p.first_entry, last);
}

// Goes back by columns, then by scrolling, but need not retrace key_right: first_entry 15 and
// selected 17 become 5 and 7, and with fewer than ten entries above the window the next press goes
// to entry 0.
void key_left(FilePicker& p) {
    if (p.selected <= 0) return;
    if ((p.selected - p.first_entry) / 10 > 0) move_to(p, p.first_entry, p.selected - 10);
    else if (p.first_entry >= 10) move_to(p, p.first_entry - 10, p.selected - 10);
    else move_to(p, 0, 0);
}

// Enter on an entry: a file is the result; a directory is entered.
bool key_enter(FilePicker& p) {
    if (p.entry_count == 0) return false;
    const PickerEntry& e = p.entries[p.selected];
    std::string target = fs_join(p.path, e.name);
    if (e.attribute != kAttrDirectory) {
        p.result = target;
        return true;
    }
    fs_change_dir(p.fs, target);
    read_directory(p);
    show_new_list(p);
    return false;
}

// The drive strip has the keys until Enter, Esc or Tab.
void drive_mode(FilePicker& p) {
    // Left and Right change only the strip's own position; the file services' drive is set on
    // Enter. These copies let Esc, Tab and a refused drive put the strip back.
    int old_current = p.current_drive, old_first = p.first_drive;
    picker_draw_label(p, p.current_drive, kDriveCursor);
    if (p.entry_count > 0) picker_draw_entry(p, p.selected, kAttr);
    for (;;) {
        switch (kbd_read()) {
        case key::Left:
            if (p.current_drive <= 0) break;
            picker_draw_label(p, p.current_drive, kAttr);
            if (--p.current_drive < p.first_drive) {
                --p.first_drive;
                picker_draw_strip(p);
            }
            picker_draw_label(p, p.current_drive, kDriveCursor);
            break;
        case key::Right:
            if (p.current_drive >= p.drive_count - 1) break;
            picker_draw_label(p, p.current_drive, kAttr);
            if (++p.current_drive > p.first_drive + kStripLabels - 1) {
                ++p.first_drive;
                picker_draw_strip(p);
            }
            picker_draw_label(p, p.current_drive, kDriveCursor);
            break;
        case key::Enter:
            if (fs_set_drive(p.fs, p.drive_numbers[p.current_drive])) {
                read_directory(p);
                show_new_list(p);
                // Drawn after read_directory, which may have fallen back to the start drive and
                // changed current_drive.
                picker_draw_strip(p);
            } else {
                // The listing stays that of the drive it was.
                int refused = p.current_drive;
                p.current_drive = old_current;
                p.first_drive = old_first;
                picker_draw_strip(p);
                // Goes over the restored strip. If the old first_drive puts the refused label out
                // of view, picker_draw_label draws nothing.
                picker_draw_label(p, refused, kRefusedDrive);
                if (p.entry_count > 0) picker_draw_entry(p, p.selected, kHighlight);
            }
            return;
        case key::Esc:
        case key::Tab:
            p.current_drive = old_current;
            p.first_drive = old_first;
            picker_draw_strip(p);
            if (p.entry_count > 0) picker_draw_entry(p, p.selected, kHighlight);
            return;
        default: break;
        }
    }
}

}  // namespace

// The order matters: the start drive and directory are noted before build_drive_strip switches
// drives, and the arrays exist before they are filled. A failed first read does not stop the
// drawing; picker_run then returns nullptr at once and picker_destroy closes the window.
FilePicker* picker_create(const PickerOptions& options) {
    FilePicker* p = new (std::nothrow) FilePicker;
    if (!p) return nullptr;
    p->extension = options.extension;
    p->help_line = cp866::from_utf8(options.help_line);
    p->retry_message = cp866::from_utf8(options.retry_message);
    p->alt_f1_drive_mode = options.alt_f1_drive_mode;
    fs_open(p->fs);
    p->start_drive = p->fs.current;
    p->start_dir = p->fs.drives[p->start_drive].cwd;
    p->path = p->start_dir;
    p->entries.reset(new (std::nothrow) PickerEntry[kMaxEntries]);
    p->labels.reset(new (std::nothrow) DriveLabel[kDriveCount]);
    // shown is still false here, so picker_destroy will not touch the window.
    if (!p->entries || !p->labels) {
        p->failed = 1;
        return p;
    }
    build_drive_strip(*p);
    read_directory(*p);
    window_open(p->window, frames::doubled, kAttr, kPickerTop, kPickerLeft, kPickerBottom, kPickerRight);
    p->shown = true;
    scr_hide_cursor();  // the highlight shows where the user is
    picker_draw_frame(*p);
    picker_draw_path(*p);
    picker_draw_list(*p);
    picker_draw_strip(*p);
    if (!p->help_line.empty()) picker_draw_help_line(*p);
    return p;
}

const char* picker_run(FilePicker* p) {
    if (!p || p->failed) return nullptr;
    if (p->entry_count == 0) {
        drive_mode(*p);
    } else {
        p->first_entry = p->selected = 0;
        picker_draw_entry(*p, 0, kHighlight);
    }
    for (;;) {
        KeyCode k = kbd_read();
        if (k == key::Esc) return nullptr;
        // failed can also be set during the run, when a new directory and then the start directory
        // give nothing; from then on only Esc has an effect.
        if (p->failed) continue;
        switch (k) {
        case key::Up: key_up(*p); break;
        case key::Down: key_down(*p); break;
        case key::Right: key_right(*p); break;
        case key::Left: key_left(*p); break;
        case key::Enter:
            if (key_enter(*p)) return p->result.c_str();
            break;
        case key::Tab: drive_mode(*p); break;
        case key::AltF1:
            if (p->alt_f1_drive_mode) drive_mode(*p);
            break;
        default: break;
        }
    }
}

void picker_destroy(FilePicker* p, Disposal disposal) {
    if (!p) return;
    if (fs_set_drive(p->fs, p->start_drive)) fs_change_dir(p->fs, p->start_dir);
    p->entries.reset();
    p->labels.reset();
    if (p->shown) {
        window_close(p->window);
        scr_show_cursor();
    }
    // With keep_object the record lives on, and a second call must not close the window again.
    p->shown = false;
    if (disposal == Disposal::delete_object) delete p;
}

// picker_create and picker_run make no guard of their own, so the caller's must exist during both
// for either to offer a retry.
DiskErrorGuard::DiskErrorGuard() { fs_guard_enter(); }
DiskErrorGuard::~DiskErrorGuard() { fs_guard_leave(); }
