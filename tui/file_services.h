// The file services under the file picker: two drives (" / " the root of the
// file system, " ~ " the user's home), the current directory of each, sorted
// directory listings, the names as the picker shows them, and the disk-error
// flag that a directory which cannot be read raises.
//
// A view keeps its own current drive and directories and never changes the
// process's working directory, so giving up a view leaves that as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kDriveCount = 2;
constexpr int kDisplayNameWidth = 13;

struct FileDrive {
    char letter = 0;   // '/' or '~'
    std::string root;  // "/" or the home directory; empty when absent
    std::string cwd;   // this drive's current directory
};

struct FileServices {
    FileDrive drives[kDriveCount];
    int current = 0;
};

struct DirEntry {
    std::string name;  // as the file system spells it
    bool is_dir = false;
};

// Both drives with their roots; the current drive is the one the process's
// working directory lies under ("~" when under home), at that directory.
void fs_open(FileServices& fs);
// Makes a drive current when its directory is there; gives whether it was.
bool fs_set_drive(FileServices& fs, int drive);
// The current drive's directory; false (and the flag raised) when it is gone.
bool fs_current_dir(const FileServices& fs, std::string& dir);
// Makes an absolute path the current drive's directory when it names one.
bool fs_change_dir(FileServices& fs, const std::string& dir);
// Entries of dir: directories (".." except at "/") then regular files whose
// names end in ext, or in one of several extensions separated by blanks
// (".dbg .hex"), case ignored, each in name order, "." and hidden names
// left out. An unreadable directory gives false and raises the flag.
bool fs_list_dir(const std::string& dir, std::string_view ext, std::vector<DirEntry>& out);

// dir joined with name; ".." goes up one level.
std::string fs_join(const std::string& dir, const std::string& name);
// UTF-8 text as CP866 bytes; what code page 866 lacks, control characters
// and bytes that are not UTF-8 become '?'.
std::string fs_screen_text(std::string_view utf8);
// CP866 text in upper or lower case (Latin and Cyrillic letters).
std::string fs_upper(std::string_view cp866);
std::string fs_lower(std::string_view cp866);
// The 13 CP866 columns an entry shows as, in the name's own case: the stem
// left and the extension right ("Prog      dbg"); a name too long for its
// columns ends in '~'.
std::string fs_display_name(const DirEntry& e);

// The disk-error flag: raised only while a guard is in place.
void fs_guard_enter();
void fs_guard_leave();
bool fs_disk_error();
void fs_clear_disk_error();

// Tests: directories for which fault(dir) gives true cannot be read (an
// empty function: none); a home directory in place of the password
// database's (nullptr: the password database's again).
void fs_set_read_fault(std::function<bool(const std::string& dir)> fault);
void fs_set_home(const char* home);
