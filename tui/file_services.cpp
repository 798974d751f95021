/*
 * Gives a file picker two drives, each with its own current directory, sorted listings and names
 * fitted to the screen's columns. fs_open must fill a FileServices value first; fs_set_drive and
 * fs_change_dir then move within it. A caller takes the path from fs_current_dir to fs_list_dir
 * and shows the entries through fs_display_name. The disk-error flag, its guard count and the test
 * settings are one state for the whole process, shared by all FileServices values.
 */
#include "tui/file_services.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "base/ascii_case.h"
#include "base/printable_name.h"

namespace {

// The disk-error flag with the guards that enable it, and the test seams.
struct DiskState {
    int guards = 0;
    bool error = false;
    std::function<bool(const std::string&)> fault;
    bool home_given = false;
    std::string home;
};

DiskState& disk() {
    static DiskState state;
    return state;
}

void raise_disk_error() {
    if (disk().guards > 0) disk().error = true;
}

bool is_directory(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute path without a trailing slash (except "/" itself), resolved
// through links when it exists.
std::string clean_path(const std::string& path) {
    if (path.empty()) return path;
    char resolved[PATH_MAX];
    // getcwd reports a path without links, so a home reached through a link must be resolved too,
    // or lies_under would not match the two.
    if (realpath(path.c_str(), resolved)) return resolved;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string home_directory() {
    // A given home wins even when it is empty, which leaves the home drive without a root.
    if (disk().home_given) return clean_path(disk().home);
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? clean_path(pw->pw_dir) : std::string();
}

std::string working_directory() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// Compares whole path components: "/home/u/src" lies under "/home/u" but "/home/user" does not, as
// its character at index 7 is 's' and not '/'.
bool lies_under(const std::string& path, const std::string& root) {
    if (root.empty()) return false;
    if (root == "/") return true;
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// Only the name is lowered, so ext must be given in lower case.
bool ends_with_ext(const std::string& name, std::string_view ext) {
    if (name.size() < ext.size()) return false;
    for (size_t i = 0; i < ext.size(); ++i) {
        if (ascii_lower(name[name.size() - ext.size() + i]) != ext[i]) return false;
    }
    return true;
}

// exts is one extension or several separated by blanks (".dbg .hex").
bool ends_with_any_ext(const std::string& name, std::string_view exts) {
    // For ".dbg .hex" the first blank is at 4: ".dbg" is tried, five characters are dropped and
    // ".hex" is the last round. An empty list matches no file.
    while (!exts.empty()) {
        const size_t blank = exts.find(' ');
        const std::string_view ext = exts.substr(0, blank);
        if (!ext.empty() && ends_with_ext(name, ext)) return true;
        if (blank == std::string_view::npos) break;
        exts.remove_prefix(blank + 1);
    }
    return false;
}

// Whether a directory entry is a directory or a regular file; links are
// followed. Anything else (devices, pipes, dangling links) is neither.
enum class Kind { dir, file, other };

Kind kind_of(const std::string& dir, const dirent* d) {
    if (d->d_type == DT_DIR) return Kind::dir;
    if (d->d_type == DT_REG) return Kind::file;
    // Some file systems leave the type unknown, so those entries need a stat just as links do.
    if (d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) return Kind::other;
    struct stat st;
    if (stat(fs_join(dir, d->d_name).c_str(), &st) != 0) return Kind::other;
    if (S_ISDIR(st.st_mode)) return Kind::dir;
    return S_ISREG(st.st_mode) ? Kind::file : Kind::other;
}

// Case pairs of code page 866: upper, lower.
// clang-format off
constexpr unsigned char kCasePairs[][2] = {
    {0xF0, 0xF1}, {0xF2, 0xF3}, {0xF4, 0xF5}, {0xF6, 0xF7},  // Ё Є Ї Ў
};
// clang-format on

unsigned char to_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xA0 && c <= 0xAF) return static_cast<unsigned char>(c - 0x20);  // а-п
    if (c >= 0xE0 && c <= 0xEF) return static_cast<unsigned char>(c - 0x50);  // р-я
    for (const auto& p : kCasePairs)
        if (c == p[1]) return p[0];
    return c;
}

unsigned char to_lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0x80 && c <= 0x8F) return static_cast<unsigned char>(c + 0x20);  // А-П
    if (c >= 0x90 && c <= 0x9F) return static_cast<unsigned char>(c + 0x50);  // Р-Я
    for (const auto& p : kCasePairs)
        if (c == p[0]) return p[1];
    return c;
}

std::string padded(std::string s) {
    s.resize(kDisplayNameWidth, ' ');
    return s;
}

}  // namespace

void fs_open(FileServices& fs) {
    std::string home = home_directory();
    std::string cwd = working_directory();
    fs.drives[0] = {'/', "/", "/"};
    fs.drives[1] = {'~', home, home};
    // An empty home never matches, so the root drive is chosen. With home "/home/u" and the
    // process in "/tmp", drive 0 starts at "/tmp" and drive 1 stays at "/home/u".
    fs.current = lies_under(cwd, home) ? 1 : 0;
    fs.drives[fs.current].cwd = cwd;
}

bool fs_set_drive(FileServices& fs, int drive) {
    if (drive < 0 || drive >= kDriveCount) return false;
    FileDrive& d = fs.drives[drive];
    // A drive whose directory has vanished falls back to its root; when that is missing too, as
    // for an absent home, nothing is changed.
    if (!is_directory(d.cwd)) {
        if (!is_directory(d.root)) return false;
        d.cwd = d.root;
    }
    fs.current = drive;
    return true;
}

bool fs_current_dir(const FileServices& fs, std::string& dir) {
    const std::string& cwd = fs.drives[fs.current].cwd;
    if (!is_directory(cwd)) {
        raise_disk_error();
        return false;
    }
    dir = cwd;
    return true;
}

bool fs_change_dir(FileServices& fs, const std::string& dir) {
    // The path is kept as given and need not lie under the drive's root. Pass it without a
    // trailing slash, since fs_join cuts at the last one to go up.
    if (dir.empty() || dir[0] != '/' || !is_directory(dir)) return false;
    fs.drives[fs.current].cwd = dir;
    return true;
}

bool fs_list_dir(const std::string& dir, std::string_view ext, std::vector<DirEntry>& out) {
    out.clear();
    if (disk().fault && disk().fault(dir)) {
        raise_disk_error();
        return false;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) {
        raise_disk_error();
        return false;
    }
    std::vector<DirEntry> dirs, files;
    // readdir returns null both at the end and on failure, and only errno tells them apart. The
    // loop clears it again because the stat in kind_of may set it.
    errno = 0;
    while (const dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        Kind k = kind_of(dir, e);
        if (k == Kind::dir) dirs.push_back({name, true});
        else if (k == Kind::file && ends_with_any_ext(name, ext)) files.push_back({name, false});
        errno = 0;
    }
    // Saved before closedir, which may change errno. After an error the partial listing is dropped
    // and out stays empty.
    bool read_error = errno != 0;
    closedir(d);
    if (read_error) {
        raise_disk_error();
        return false;
    }
    auto by_name = [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; };
    std::sort(dirs.begin(), dirs.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    // Added after sorting so that it stays first; the directory's own ".." was dropped with the
    // names that begin with a dot.
    if (dir != "/") out.push_back({"..", true});
    out.insert(out.end(), dirs.begin(), dirs.end());
    out.insert(out.end(), files.begin(), files.end());
    return true;
}

std::string fs_join(const std::string& dir, const std::string& name) {
    if (name == "..") {
        size_t slash = dir.find_last_of('/');
        // "/home/u" gives "/home"; "/home" and "/" both give "/", so going up stops at the root.
        return slash == 0 || slash == std::string::npos ? std::string("/") : dir.substr(0, slash);
    }
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string fs_screen_text(std::string_view utf8) { return printable_name_cp866(utf8); }

std::string fs_upper(std::string_view cp866) {
    std::string out(cp866);
    for (char& c : out) c = static_cast<char>(to_upper(static_cast<unsigned char>(c)));
    return out;
}

std::string fs_lower(std::string_view cp866) {
    std::string out(cp866);
    for (char& c : out) c = static_cast<char>(to_lower(static_cast<unsigned char>(c)));
    return out;
}

std::string fs_display_name(const DirEntry& e) {
    if (e.name == "..") return padded("..");
    std::string s = fs_screen_text(e.name);
    size_t dot = s.rfind('.');
    size_t ext_len = dot == std::string::npos ? 0 : s.size() - dot - 1;
    // A name such as "page.html", with more than three characters after the dot, is shown in one
    // piece. "Prog.dbg" is split and gets 13 - 4 - 3 = 6 blanks.
    if (dot != std::string::npos && dot > 0 && ext_len >= 1 && ext_len <= 3) {
        // Stem on the left, extension ending in the last column, the dot a blank.
        std::string stem = s.substr(0, dot);
        // One column is kept back for the blank: "LongFileName.c" has room 11, so its 12-character
        // stem becomes "LongFileNa~".
        size_t room = kDisplayNameWidth - 1 - ext_len;
        if (stem.size() > room) stem = stem.substr(0, room - 1) + '~';
        return stem + std::string(kDisplayNameWidth - stem.size() - ext_len, ' ') + s.substr(dot + 1);
    }
    if (s.size() > kDisplayNameWidth) s = s.substr(0, kDisplayNameWidth - 1) + '~';
    return padded(s);
}

void fs_guard_enter() { ++disk().guards; }

void fs_guard_leave() {
    // Leaving the outermost guard forgets the error, so read fs_disk_error before that; a surplus
    // leave does nothing.
    if (disk().guards > 0 && --disk().guards == 0) disk().error = false;
}

bool fs_disk_error() { return disk().error; }
void fs_clear_disk_error() { disk().error = false; }

void fs_set_read_fault(std::function<bool(const std::string& dir)> fault) { disk().fault = std::move(fault); }

void fs_set_home(const char* home) {
    // Null and an empty string differ: null returns to the password database, an empty string
    // means that there is no home.
    disk().home_given = home != nullptr;
    disk().home = home ? home : "";
}
