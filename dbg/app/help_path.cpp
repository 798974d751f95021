#include "dbg/app/help_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string exe_directory() {
#ifdef __EMSCRIPTEN__
    // In the browser there is no executable file: the page puts the help
    // files in this folder of the program's file system.
    return "/usr/share/kr580kit/";
#endif
    // The link may be longer than any fixed buffer: grow until it fits.
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) {
            std::string path(buf.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string help_path_in(const std::string& exe_dir, const char* name) {
    const std::string beside = exe_dir + name;
    if (is_file(beside)) return beside;
    const std::string installed = exe_dir + "../share/kr580kit/" + name;
    if (is_file(installed)) return installed;
    return beside;
}

std::string help_path(const char* name) { return help_path_in(exe_directory(), name); }
