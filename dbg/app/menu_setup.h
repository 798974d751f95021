// The debugger's menu bar: its five titles and their items as data, and the
// building of the bar from them.
#pragma once

#include <cstdint>

#include "tui/keys.h"
#include "tui/menu.h"

struct MenuTitleEntry {
    const char* text;  // UTF-8
    uint16_t selectable;
    KeyCode hot_key;
    uint16_t id;
    uint16_t column;
};

struct MenuItemEntry {
    const char* text;  // UTF-8; a separator is one blank
    uint16_t title_id;
    uint16_t selectable;
    KeyCode hot_key;  // codes the keyboard never delivers
    uint16_t id;
    uint16_t column;  // where the drop-down opens
};

constexpr int kMenuTitleCount = 5;
constexpr int kMenuItemCount = 43;

extern const MenuTitleEntry kMenuTitles[kMenuTitleCount];
extern const MenuItemEntry kMenuItems[kMenuItemCount];

// Creates the bar with every title and item in table order; nullptr when no
// memory is left. The bar is not drawn.
MenuBar* menu_setup_build();
