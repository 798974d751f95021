// Test helpers for the file picker and its file services: a directory tree
// in a fresh temporary directory, and a headless screen that keeps a copy of
// the screen at every key read.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "tui/file_services.h"
#include "tui/headless_backend.h"

class TempTree {
public:
    TempTree() : dir_("picker") {
        char buf[PATH_MAX];
        saved_cwd_ = getcwd(buf, sizeof buf) ? buf : "/";
    }
    ~TempTree() {
        (void)!chdir(saved_cwd_.c_str());
        fs_set_home(nullptr);
        fs_set_read_fault({});
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return dir_.path(); }
    std::string path(const std::string& rel) const { return rel.empty() ? root() : dir_.file(rel); }
    void dir(const std::string& rel) const { std::filesystem::create_directories(path(rel)); }
    void file(const std::string& rel) const { std::ofstream(path(rel)) << "\tNOP\n"; }
    // Makes rel the process's working directory (given back at the end).
    void enter(const std::string& rel = "") const { (void)!chdir(path(rel).c_str()); }

private:
    TempDir dir_;
    std::string saved_cwd_;
};

// The headless screen, keeping a copy of the screen before every key read.
class SnapshotScreen : public HeadlessScreen {
public:
    SnapshotScreen() { keys().record_before_key = true; }
};

#include "tui/file_picker_state.h"

// The two pickers the tests run: ".dbg" files with a help line, Alt+F1 for
// the drives and one retry text; ".asm" files with neither and another text.
inline constexpr PickerOptions kDbgFiles{
    ".dbg", " Перемещение : Up, Dn, Left, Right;  Смена диска : Tab;  Выбор файла : Enter.",
    "Не могу прочитать диск ! Enter - повтор, ESC - отмена.", true};
inline constexpr PickerOptions kAsmFiles{".asm", "", "Отказано в доступе ! Enter - повтор, ESC - отмена.", false};

// A picker made for one test and destroyed with it.
class TestPicker {
public:
    explicit TestPicker(const PickerOptions& options) : p_(picker_create(options)) {}
    ~TestPicker() { picker_destroy(p_, Disposal::delete_object); }
    TestPicker(const TestPicker&) = delete;
    TestPicker& operator=(const TestPicker&) = delete;
    FilePicker* operator->() const { return p_; }
    FilePicker* get() const { return p_; }
    // The path picked, or "<none>".
    std::string run() const {
        const char* r = picker_run(p_);
        return r ? r : "<none>";
    }

private:
    FilePicker* p_;
};

// The screen text (UTF-8) of list slot k, and its attribute.
inline int slot_row(int k) { return kPickerTop + 3 + k % 10; }
inline int slot_col(int k) { return kPickerLeft + 1 + 14 * (k / 10); }
inline std::string slot_text(int k) { return screen_text(slot_row(k), slot_col(k), slot_col(k) + 12); }
