#include "asm/driver.h"

// Until the file picker is in the tree, the no-argument mode shows how to
// name the source on the command line.
bool pick_source(std::string&, bool& no_screen) {
    no_screen = true;
    return false;
}
