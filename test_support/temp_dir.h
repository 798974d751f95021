// A private temporary directory, removed with everything in it when the
// object goes (for a function-local static: when the program exits).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "kr580kit") {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + ".XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return;
        // The real path, so that it compares equal to what getcwd gives inside it.
        std::filesystem::path real = std::filesystem::canonical(pattern, ec);
        path_ = ec ? pattern : real.string();
    }
    ~TempDir() {
        namespace fs = std::filesystem;
        if (path_.empty()) return;
        // A test may have locked directories inside: open them again first.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::error_code entry_ec;
            if (it->is_directory(entry_ec) && !it->is_symlink(entry_ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entry_ec);
        }
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the directory could not be made.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
