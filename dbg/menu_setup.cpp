/*
 * Two constant tables describe the menu, and one function turns them into a live menu bar. The
 * texts are written in UTF-8 and converted to CP866 as each row is handed over. The first title
 * creates the bar, the other titles are added next, and the items follow, each tied to its title
 * by id.
 */
#include "dbg/menu_setup.h"

#include <string>

#include "tui/cp866.h"

// clang-format off
const MenuTitleEntry kMenuTitles[kMenuTitleCount] = {
//   text                 sel hot id col
    {" Файл ", 1, 0, 1, 2},
    {" Просмотр ", 1, 0, 2, 10},
    {" Отладка ", 1, 0, 3, 21},
    {" Опции ", 1, 0, 4, 31},
    {" Помощь ", 1, 0, 5, 70},
};

// The title field must match an id in kMenuTitles; the rows for title 4 stand before those for
// title 3, so position does not decide the owner. Ids are unique only among selectable rows: 43
// also appears on a blank row, and 32 on two. A table with fewer rows than kMenuItemCount would be
// padded with zeroed rows, which the build loop would still pass on.
const MenuItemEntry kMenuItems[kMenuItemCount] = {
//   text                                              title sel hot id col
    {" Загрузить программу···Alt+L ", 1, 1, 22, 11, 2},
    {" ", 1, 0, 22, 12, 2},
    {" Выход в OS ···········Alt+X ", 1, 1, 22, 13, 2},
    {" Изменение памяти············Alt+M ", 2, 1, 21, 21, 10},
    {" Изменение значений портов···Alt+F ", 2, 1, 22, 22, 10},
    {" Изменение регистров·········Alt+R ", 2, 1, 23, 23, 10},
    {" ", 2, 0, 24, 20, 10},
    {" HEX - формат значений регистров", 2, 1, 24, 24, 10},
    {" HEX - формат значений портов", 2, 1, 25, 25, 10},
    {" BIN - формат  значений регистров", 2, 1, 26, 26, 10},
    {" BIN - формат  значений портов", 2, 1, 27, 27, 10},
    {" Исходная точка трансляции программы... ", 4, 1, 24, 41, 31},
    {" Отключить трансляцию выше исх. точки   ", 4, 1, 24, 42, 31},
    {" Включить трансляцию выше исх.  точки   ", 4, 1, 24, 43, 31},
    {" ", 4, 0, 24, 43, 31},
    {" Сохранить состояние реурсов и установок ", 4, 1, 24, 45, 31},
    {" Восстановить сотояние реурсов и установок ", 4, 1, 24, 46, 31},
    {" Выполнить один шаг (команду)··············F7 ", 3, 1, 24, 31, 21},
    {" Трассировать(выполнить)···················F9 ", 3, 1, 24, 33, 21},
    {" Быстрое выполнение программы ········Ctrl+F9 ", 3, 1, 24, 35, 21},
    {" Поставить(удалить) точку прерывания····Enter ", 3, 1, 24, 34, 21},
    {" ", 3, 0, 24, 32, 21},
    {" Опции трассировки······················ALT+O ", 3, 1, 24, 32, 21},
    {" ", 3, 0, 24, 32, 21},
    {" Обнуление счетчика тактов··············ALT+C ", 3, 1, 24, 36, 21},
    {" Как пользоваться отладчиком...F1 ", 5, 1, 24, 51, 43},
    {" Как пользоваться компилятором ", 5, 1, 24, 53, 43},
    {" ", 5, 0, 24, 51, 43},
    {" О этой программе ...", 5, 1, 24, 52, 43},
};
// clang-format on

MenuBar* menu_setup_build() {
    // Title 0 goes into menu_create itself, so the loop below starts at 1 and does not add it
    // twice.
    const MenuTitleEntry& first = kMenuTitles[0];
    // The converted string is a temporary, so its pointer is good only during the call.
    MenuBar* m = menu_create(cp866::from_utf8(first.text).c_str(), first.selectable, first.hot_key, first.id,
                             first.column);
    // A failed creation is passed on as null, so the caller has to test the result.
    if (!m) return nullptr;
    for (int i = 1; i < kMenuTitleCount; ++i) {
        const MenuTitleEntry& t = kMenuTitles[i];
        menu_add_title(m, cp866::from_utf8(t.text).c_str(), t.selectable, t.hot_key, t.id, t.column);
    }
    for (const MenuItemEntry& it : kMenuItems)
        menu_add_item(m, cp866::from_utf8(it.text).c_str(), it.title_id, it.selectable, it.hot_key, it.id,
                      it.column);
    // No pointer to the bar is kept here; each call builds a new one.
    return m;
}
