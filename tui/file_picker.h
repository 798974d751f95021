// The full-screen file picker shared by both programs.
#pragma once

#include <cstdint>
#include <string>

#include "tui/window.h"

// Which program runs the picker: the debugger lists ".dbg" files, the
// assembler ".asm" files (with their own messages and help line).
enum class PickerProgram { debugger, assembler };

struct FilePicker;

// Builds and draws the picker; a picker that could not be set up still comes
// back (with its failed flag set) unless no memory is left (nullptr).
FilePicker* picker_create(PickerProgram program);
// Keys until a file is chosen (its full path, valid until picker_destroy) or
// Esc (nullptr).
const char* picker_run(FilePicker* p);
// Back to the start directory, the screen restored; releases the object when
// bit 0 of flags is set.
void picker_destroy(FilePicker* p, unsigned flags);

// While it exists, a directory that cannot be read raises the disk-error
// flag instead of failing silently, and the picker offers a retry.
class DiskErrorGuard {
public:
    DiskErrorGuard();
    ~DiskErrorGuard();
    DiskErrorGuard(const DiskErrorGuard&) = delete;
    DiskErrorGuard& operator=(const DiskErrorGuard&) = delete;
};
