// Where mrdb finds its help files: beside its own executable, or, for an
// installed copy, in ../share/kr580kit/ relative to it.
#pragma once

#include <string>

// The directory of the running executable (through /proc/self/exe) with a
// trailing "/"; empty when it cannot be found.
std::string exe_directory();
// The path of help file `name` for an executable in exe_dir (ending in "/"):
// exe_dir + name when that file exists, else exe_dir + "../share/kr580kit/" +
// name when that one exists, else exe_dir + name (the viewer then reports it).
std::string help_path_in(const std::string& exe_dir, const char* name);
// help_path_in for the running executable: "mrdb.hlp" or "mras.hlp".
std::string help_path(const char* name);
