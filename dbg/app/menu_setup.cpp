#include "dbg/app/menu_setup.h"

#include "base/cp866.h"
#include "dbg/app/command_ids.h"
#include "dbg/app/command_table.h"

namespace {

// The help drop-down opens at column 43, not under its title.
// clang-format off
const MenuTitleEntry kMenuTitles[] = {
//   text          id                      column  drop-down
    {" Файл ",     command::file_menu,     2,      2},
    {" Просмотр ", command::view_menu,     10,     10},
    {" Отладка ",  command::debug_menu,    21,     21},
    {" Опции ",    command::options_menu,  31,     31},
    {" Помощь ",   command::help_menu,     70,     43},
};
// clang-format on

// The bar and its items carry no hot keys: every command has its key in the
// key loop.
constexpr uint16_t kSeparatorId = 0;  // never chosen

uint16_t drop_down_column(uint16_t title) {
    for (const MenuTitleEntry& t : kMenuTitles)
        if (t.id == title) return t.drop_down_column;
    return 0;
}

}  // namespace

MenuBar* menu_setup_build() {
    const MenuTitleEntry& first = kMenuTitles[0];
    MenuBar* m = menu_create({.text = cp866::from_utf8(first.text).c_str(), .id = first.id, .column = first.column});
    if (!m) return nullptr;
    for (const MenuTitleEntry& t : kMenuTitles)
        if (&t != &first) menu_add_title(m, {.text = cp866::from_utf8(t.text).c_str(), .id = t.id, .column = t.column});
    for (const Command& c : command_table()) {
        if (c.menu.title == 0) continue;
        const uint16_t column = drop_down_column(c.menu.title);
        if (c.menu.separator_before)
            menu_add_item(m, c.menu.title, {.text = " ", .id = kSeparatorId, .column = column, .selectable = false});
        menu_add_item(m, c.menu.title, {.text = cp866::from_utf8(c.menu.text).c_str(), .id = c.id, .column = column});
    }
    return m;
}
