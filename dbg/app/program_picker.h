// The file picker of the load command: debug and Intel HEX files.
#pragma once

#include <string>

// Gives back the name chosen, empty after Esc.
std::string pick_program_file();
