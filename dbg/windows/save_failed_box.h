// The message box of a save that failed.
#pragma once

// Shows that the state could not be saved (the old file is kept), waits for
// a key and puts the screen back.
void show_save_failed_box();
