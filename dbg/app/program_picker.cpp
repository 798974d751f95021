/*
 * Runs the file picker once and gives back the chosen name, or an empty string when no picker
 * could be created.
 */
#include "dbg/app/program_picker.h"

#include "tui/file_picker.h"

std::string pick_program_file() {
    static constexpr PickerOptions kDebugFilePicker{
        .extension = ".dbg .hex .com",
        .help_line = " Перемещение : Up, Dn, Left, Right;  Смена диска : Tab;  Выбор файла : Enter.",
        .retry_message = "Не могу прочитать диск ! Enter - повтор, ESC - отмена.",
        .alt_f1_drive_mode = true,
    };
    FilePicker* picker = picker_create(kDebugFilePicker);
    if (!picker) return "";
    std::string name;
    {
        DiskErrorGuard guard;
        const char* chosen = picker_run(picker);
        name = chosen ? chosen : "";
    }
    // The name is already copied into a string, so it outlives the picker.
    picker_destroy(picker, Disposal::delete_object);
    return name;
}
