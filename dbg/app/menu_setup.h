// The debugger's menu bar: its five titles, and the items of the command
// table (command_table.h) under them.
#pragma once

#include <cstdint>

#include "tui/menu.h"

struct MenuTitleEntry {
    const char* text;  // UTF-8
    uint16_t id;
    uint16_t column;            // of the title on row 0
    uint16_t drop_down_column;  // where its items open
};

// Creates the bar with every title, then every command's item in table
// order, a separator where the table asks for one; nullptr when no memory is
// left. The bar is not drawn.
MenuBar* menu_setup_build();
