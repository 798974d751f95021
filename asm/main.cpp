/*
 * Ignores the file-size signal, then returns the driver's result as exit status.
 */
#include "asm/driver.h"
#include "tui/terminal_guard.h"

int main(int argc, char** argv) {
    ignore_file_size_signal();
    return mras_main(argc, argv);
}
