// The full-screen file picker shared by both programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/disposal.h"
#include "tui/window.h"

// What the calling program asks of the picker. Texts are UTF-8.
struct PickerOptions {
    std::string_view extension;      // the files listed, with the dot (".txt", or ".dbg .hex"); directories always
    std::string_view help_line;      // drawn across row 24; empty leaves the row as it is
    std::string_view retry_message;  // the box shown while a directory cannot be read
    bool alt_f1_drive_mode = false;  // Alt+F1 opens the drive strip, as Tab does
};

struct FilePicker;

// Builds and draws the picker; a picker that could not be set up still comes
// back (with its failed flag set) unless no memory is left (nullptr).
FilePicker* picker_create(const PickerOptions& options);
// Keys until a file is chosen (its full path, valid until picker_destroy) or
// Esc (nullptr).
const char* picker_run(FilePicker* p);
// Back to the start directory, the screen restored; with
// Disposal::delete_object also releases the object.
void picker_destroy(FilePicker* p, Disposal disposal);

// While it exists, a directory that cannot be read raises the disk-error
// flag instead of failing silently, and the picker offers a retry.
class DiskErrorGuard {
public:
    DiskErrorGuard();
    ~DiskErrorGuard();
    DiskErrorGuard(const DiskErrorGuard&) = delete;
    DiskErrorGuard& operator=(const DiskErrorGuard&) = delete;
};
