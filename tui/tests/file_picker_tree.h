// Test helpers for the file picker and its file services: a directory tree
// in a fresh temporary directory, and a headless screen that keeps a copy of
// the screen at every key read.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tui/file_services.h"
#include "tui/headless_backend.h"

class TempTree {
public:
    TempTree() {
        char buf[PATH_MAX];
        saved_cwd_ = getcwd(buf, sizeof buf) ? buf : "/";
        char tmpl[] = "/tmp/picker_XXXXXX";
        root_ = std::filesystem::canonical(mkdtemp(tmpl)).string();
    }
    ~TempTree() {
        (void)!chdir(saved_cwd_.c_str());
        fs_set_home(nullptr);
        fs_set_read_fault({});
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
        ::chmod(root_.c_str(), 0700);
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }
    void dir(const std::string& rel) const { std::filesystem::create_directories(path(rel)); }
    void file(const std::string& rel) const { std::ofstream(path(rel)) << "\tNOP\n"; }
    // Makes rel the process's working directory (given back at the end).
    void enter(const std::string& rel = "") const { (void)!chdir(path(rel).c_str()); }

private:
    std::string root_;
    std::string saved_cwd_;
};

// A headless backend that copies the screen before every key it gives, and
// can act (on the file system, say) before the n-th key.
class SnapshotBackend : public HeadlessBackend {
public:
    using Screen = std::array<Cell, kScreenRows * kScreenCols>;
    std::vector<Screen> shots;
    std::function<void(size_t n)> before_key;

    bool wait_key(KeyCode& key, int timeout_ms) override {
        if (before_key) before_key(shots.size());
        Screen s;
        for (int r = 0; r < kScreenRows; ++r)
            for (int c = 0; c < kScreenCols; ++c) s[r * kScreenCols + c] = scr_peek(r, c);
        shots.push_back(s);
        return HeadlessBackend::wait_key(key, timeout_ms);
    }
};

// The screen layer on a SnapshotBackend for the life of the object.
class SnapshotScreen {
public:
    SnapshotScreen() {
        scr_close();
        scr_set_backend(&backend_);
        scr_open();
    }
    ~SnapshotScreen() {
        scr_close();
        scr_set_backend(nullptr);
    }
    SnapshotScreen(const SnapshotScreen&) = delete;
    SnapshotScreen& operator=(const SnapshotScreen&) = delete;
    SnapshotBackend& keys() { return backend_; }

private:
    SnapshotBackend backend_;
};

inline Cell shot_cell(const SnapshotBackend::Screen& s, int row, int col) { return s[row * kScreenCols + col]; }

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
    ~TestPicker() { picker_destroy(p_, 1); }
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
