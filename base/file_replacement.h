// A file replaced in one step: the new bytes go to a new temporary file in
// the same directory, which is renamed over the name only once it was
// written, synced and closed in full. The rename replaces a symlink of that
// name itself, never the file it points to.
#pragma once

#include <string>
#include <string_view>

class file_replacement {
public:
    file_replacement() = default;
    ~file_replacement();  // removes a temporary file that was not renamed
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // 0 when name may be replaced: it does not exist, is a symlink, or is a
    // regular file this process may write; otherwise the reason (EISDIR for
    // a directory, EPERM for a device, FIFO or socket, EACCES, ...).
    static int check(const std::string& name);

    // Creates the temporary file beside name (never an existing file, never
    // through a symlink; mode 0666 less the umask). False with error() set.
    bool create(const std::string& name);
    // Writes all of bytes, syncs and closes. False with error() set; the
    // temporary file is then removed.
    bool write_all(std::string_view bytes);
    // Renames the written file over the name. False with error() set; the
    // temporary file is then removed and the name left as it was.
    bool commit();
    // Removes the temporary file, if any.
    void discard();

    int error() const { return error_; }
    const std::string& temp_name() const { return temp_; }

private:
    int handle_ = -1;
    bool written_ = false;
    int error_ = 0;
    std::string name_;
    std::string temp_;
};

// check, create, write_all and commit for one file: true when name now holds
// bytes; otherwise false with error set and name left as it was.
bool replace_file(const std::string& name, std::string_view bytes, int& error);
