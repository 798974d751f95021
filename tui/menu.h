// The pull-down menu bar on screen row 0.
#pragma once

#include <cstdint>

#include "tui/disposal.h"
#include "tui/keys.h"
#include "tui/window.h"

// One type for titles and items.
struct MenuNode {
    MenuNode* previous = nullptr;
    MenuNode* next = nullptr;
    MenuNode* first_child = nullptr;  // a title's items
    MenuNode* last_child = nullptr;
    MenuNode* current_child = nullptr;
    char* text = nullptr;  // owned copy, CP866
    uint16_t selectable = 1;
    KeyCode hot_key = 0;
    uint16_t column = 0;
    uint16_t id = 0;
};

struct MenuBar {
    FramedWindow window;  // the open drop-down
    MenuNode* first_title = nullptr;
    MenuNode* current_title = nullptr;
    MenuNode* last_title = nullptr;
    uint16_t state = 0;  // 0 inactive, 1 bar active, 2 drop-down open
};

// A title or an item as it is added.
struct MenuEntry {
    const char* text;        // CP866, shown unchanged
    uint16_t id = 0;         // what choosing it gives back
    uint16_t column = 0;     // of a title on row 0; where an item's drop-down opens
    bool selectable = true;  // false: a separator (an item), a title passed over
    KeyCode hot_key = 0;     // a key that chooses it at once; 0: none
};

// Gives nullptr when no memory is left.
MenuBar* menu_create(const MenuEntry& first_title);
void menu_add_title(MenuBar* m, const MenuEntry& title);
// Added to the title whose id is title_id; nothing is added when none has it.
void menu_add_item(MenuBar* m, uint16_t title_id, const MenuEntry& item);
// Puts the mark √ (when on) or a blank in the first place of the text of the
// selectable item id; its text is to begin with a blank. Seen when the
// drop-down next opens.
void menu_set_mark(MenuBar* m, uint16_t id, bool on);
void menu_draw_bar(MenuBar* m, bool highlight, bool open);
// The chosen id, or 0xFFFF (-1) for Esc.
uint16_t menu_run(MenuBar* m);
void menu_destroy(MenuBar* m, Disposal disposal);
