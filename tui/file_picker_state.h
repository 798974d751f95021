// Inside the file picker: its record and the drawing shared by its parts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tui/file_picker.h"
#include "tui/file_services.h"
#include "tui/window.h"

constexpr int kPickerTop = 2, kPickerLeft = 14, kPickerBottom = 19, kPickerRight = 57;
constexpr int kMaxEntries = 600;
constexpr int kListSlots = 30;   // three columns of ten
constexpr int kStripLabels = 7;  // drive labels shown at once
constexpr int kPathDisplayWidth = 39;
constexpr uint8_t kAttrDirectory = 0x10, kAttrFile = 0x20;

struct PickerEntry {
    char display[16] = {};  // 13 CP866 columns and a NUL
    uint8_t attribute = 0;  // kAttrDirectory or kAttrFile
    std::string name;       // the real name
};

struct DriveLabel {
    char text[4] = {};  // blank, letter, blank, NUL
};

struct FilePicker {
    FramedWindow window;        // first, as in every window object
    std::string extension;      // of the files listed
    std::string help_line;      // CP866; empty: none
    std::string retry_message;  // CP866
    bool alt_f1_drive_mode = false;
    bool shown = false;  // the window is open
    FileServices fs;
    int saved_drive = 0, saved_first_drive = 0;
    int failed = 0;
    int first_entry = 0, selected = 0;
    int first_drive = 0, current_drive = 0;
    int entry_count = 0, drive_count = 0;
    std::unique_ptr<PickerEntry[]> entries;  // kMaxEntries
    std::unique_ptr<DriveLabel[]> labels;    // kDriveCount
    int drive_numbers[kDriveCount] = {};     // the file services' drive of each label
    char path_display[kPathDisplayWidth + 1] = {};
    std::string path;    // the directory listed
    std::string result;  // the chosen file's full path
    std::string start_dir;
    int start_drive = 0;
};

// Drawing (file_picker_draw.cpp). Labels and entries out of view draw nothing.
void picker_draw_frame(const FilePicker& p);
void picker_draw_strip(const FilePicker& p);
void picker_draw_label(const FilePicker& p, int label, uint8_t attr);
void picker_draw_list(const FilePicker& p);
void picker_draw_entry(const FilePicker& p, int entry, uint8_t attr);
void picker_draw_path(FilePicker& p);
void picker_draw_help_line(const FilePicker& p);
// The retry box of a guarded operation; true for Enter (retry), false for Esc.
bool picker_retry_box(const FilePicker& p, int right);
