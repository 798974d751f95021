#include <memory>

#include "asm/driver.h"
#include "tui/file_picker.h"
#include "tui/screen.h"

namespace {

// The sources, no help line, Tab alone for the drives.
constexpr PickerOptions kSourcePicker{
    .extension = ".asm",
    .help_line = "",
    .retry_message = "Отказано в доступе ! Enter - повтор, ESC - отмена.",
    .alt_f1_drive_mode = false,
};

}  // namespace

// The picker lists the ".asm" files. The screen is given back as soon as it
// closes: text printed while the screen is taken over would be lost.
bool pick_source(std::string& name, bool& no_screen) {
    no_screen = false;
    if (!scr_open()) {
        no_screen = true;
        return false;
    }
    bool chosen = false;
    if (FilePicker* picker = picker_create(kSourcePicker)) {
        {
            DiskErrorGuard guard;
            if (const char* picked = picker_run(picker)) {
                name = picked;
                chosen = true;
            }
        }
        picker_destroy(picker, Disposal::delete_object);
    }
    scr_move(scr_rows(), 0);
    scr_close();
    return chosen;
}
