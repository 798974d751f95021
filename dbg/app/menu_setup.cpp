#include "dbg/app/menu_setup.h"

#include <cstring>
#include <string>

#include "base/cp866.h"
#include "dbg/app/command_ids.h"

// clang-format off
const MenuTitleEntry kMenuTitles[kMenuTitleCount] = {
//   text         sel hot id col
    {" Файл ", 1, 0, command::file_menu, 2},
    {" Просмотр ", 1, 0, command::view_menu, 10},
    {" Отладка ", 1, 0, command::debug_menu, 21},
    {" Опции ", 1, 0, command::options_menu, 31},
    {" Помощь ", 1, 0, command::help_menu, 70},
};

const MenuItemEntry kMenuItems[kMenuItemCount] = {
//   text                                              title sel hot id col
//   (a separator's id is its neighbour's; it is never chosen)
    {" Загрузить программу···Alt+L ", command::file_menu, 1, 22, command::load, 2},
    {" ", command::file_menu, 0, 22, command::file_separator, 2},
    {" Выход в OS ···········Alt+X ", command::file_menu, 1, 22, command::exit, 2},
    {" Изменение памяти············Alt+M ", command::view_menu, 1, 21, command::edit_memory, 10},
    {" Изменение значений портов···Alt+F ", command::view_menu, 1, 22, command::edit_ports, 10},
    {" Изменение регистров·········Alt+R ", command::view_menu, 1, 23, command::edit_registers, 10},
    {" ", command::view_menu, 0, 24, command::view_separator, 10},
    {" HEX - формат значений регистров", command::view_menu, 1, 24, command::registers_hex, 10},
    {" HEX - формат значений портов", command::view_menu, 1, 25, command::ports_hex, 10},
    {" BIN - формат  значений регистров", command::view_menu, 1, 26, command::registers_bin, 10},
    {" BIN - формат  значений портов", command::view_menu, 1, 27, command::ports_bin, 10},
    {" Исходная точка трансляции программы... ", command::options_menu, 1, 24, command::start_point, 31},
    {" Отключить трансляцию выше исх. точки   ", command::options_menu, 1, 24, command::stop_at_start, 31},
    {" Включить трансляцию выше исх.  точки   ", command::options_menu, 1, 24, command::allow_above_start, 31},
    {" ", command::options_menu, 0, 24, command::allow_above_start, 31},
    {" Сохранить состояние реурсов и установок ", command::options_menu, 1, 24, command::save_state, 31},
    {" Восстановить сотояние реурсов и установок ", command::options_menu, 1, 24, command::restore_state, 31},
    {" ", command::options_menu, 0, 24, command::show_labels, 31},
    {"  Метки в коде программы", command::options_menu, 1, 24, command::show_labels, 31},
    {" ", command::options_menu, 0, 24, command::cpu_kit, 31},
    {"  Модель КР580 комплекта", command::options_menu, 1, 24, command::cpu_kit, 31},
    {"  Точная модель КР580ВМ80А", command::options_menu, 1, 24, command::cpu_exact, 31},
    {" Выполнить один шаг (команду)··············F7 ", command::debug_menu, 1, 24, command::single_step, 21},
    {" Трассировать(выполнить)···················F9 ", command::debug_menu, 1, 24, command::animated_trace, 21},
    {" Быстрое выполнение программы ········Ctrl+F9 ", command::debug_menu, 1, 24, command::full_speed_run, 21},
    {" Поставить(удалить) точку прерывания····Enter ", command::debug_menu, 1, 24, command::toggle_breakpoint, 21},
    {" ", command::debug_menu, 0, 24, command::step_over, 21},
    {" Шаг с обходом подпрограмм·················F8 ", command::debug_menu, 1, 24, command::step_over, 21},
    {" Выполнить до верхней строки кода··········F4 ", command::debug_menu, 1, 24, command::run_to_line, 21},
    {" Выполнить до возврата·················Alt+F8 ", command::debug_menu, 1, 24, command::run_until_return, 21},
    {" Выполнение в реальном времени·········Alt+F9 ", command::debug_menu, 1, 24, command::real_time_run, 21},
    {" Шаг назад (отмена команды)············Alt+F4 ", command::debug_menu, 1, 24, command::step_back, 21},
    {" ", command::debug_menu, 0, 24, command::go_to, 21},
    {" Перейти к метке или адресу············Ctrl+G ", command::debug_menu, 1, 24, command::go_to, 21},
    {" Показать стек··························Alt+S ", command::debug_menu, 1, 24, command::show_stack, 21},
    {" ", command::debug_menu, 0, 24, command::trace_options, 21},
    {" Опции трассировки······················ALT+O ", command::debug_menu, 1, 24, command::trace_options, 21},
    {" ", command::debug_menu, 0, 24, command::trace_options, 21},
    {" Обнуление счетчика тактов··············ALT+C ", command::debug_menu, 1, 24, command::reset_cycle_counter, 21},
    {" Как пользоваться отладчиком...F1 ", command::help_menu, 1, 24, command::help_debugger, 43},
    {" Как пользоваться компилятором ", command::help_menu, 1, 24, command::help_assembler, 43},
    {" ", command::help_menu, 0, 24, command::help_debugger, 43},
    {" О этой программе ...", command::help_menu, 1, 24, command::about, 43},
};
// clang-format on

MenuBar* menu_setup_build() {
    const MenuTitleEntry& first = kMenuTitles[0];
    MenuBar* m =
        menu_create(cp866::from_utf8(first.text).c_str(), first.selectable, first.hot_key, first.id, first.column);
    if (!m) return nullptr;
    for (int i = 1; i < kMenuTitleCount; ++i) {
        const MenuTitleEntry& t = kMenuTitles[i];
        menu_add_title(m, cp866::from_utf8(t.text).c_str(), t.selectable, t.hot_key, t.id, t.column);
    }
    for (const MenuItemEntry& it : kMenuItems)
        menu_add_item(m, cp866::from_utf8(it.text).c_str(), it.title_id, it.selectable, it.hot_key, it.id, it.column);
    return m;
}
