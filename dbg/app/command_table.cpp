/*
 * Holds one table that ties each command's id, keys, menu place and help text to its function, and
 * the lookups that read it. A key press is matched against the key slots, a menu choice against
 * the ids of rows that have a menu title, and the first match is run. Opening the menu is itself a
 * row of the table, and it feeds the chosen id back into the menu lookup. The key help is built
 * from the same rows, with key names worked out from the key codes, so a changed key shows up
 * there without a second edit.
 */
#include "dbg/app/command_table.h"

#include "dbg/app/command_ids.h"
#include "dbg/app/commands.h"
#include "dbg/app/run_control.h"
#include "dbg/windows/status_line.h"
#include "tui/menu.h"

namespace {

// Declared ahead because the row for c::menu in kCommands stores its address, while the body comes
// after the table.
void open_menu(Debugger& d);

namespace c = command;
using K = std::array<KeyCode, 2>;

// In menu order within each title; the key help lists the rows with keys in
// this order too.
// clang-format off
const Command kCommands[] = {
//   id                       function             keys                         menu: title, text, separator before
//                                                                              help
    {c::load,                 load_program,        K{key::AltL, key::F3},       {c::file_menu, " Загрузить программу···Alt+L "},
                                                                              "загрузить программу (файл .dbg, .hex\n"
                                                                              "или .com)"},
    {c::exit,                 exit_program,        K{key::AltX, key::AltQ},     {c::file_menu, " Выход в OS ···········Alt+X ", true},
                                                                              "выход из отладчика"},

    {c::edit_memory,          edit_memory,         K{key::AltM},                {c::view_menu, " Изменение памяти············Alt+M "},
                                                                              "изменение памяти"},
    {c::edit_ports,           edit_ports,          K{key::AltF, key::AltP},     {c::view_menu, " Изменение значений портов···Alt+F "},
                                                                              "изменение портов и флагов"},
    {c::edit_registers,       edit_registers,      K{key::AltR},                {c::view_menu, " Изменение регистров·········Alt+R "},
                                                                              "изменение регистров"},
    {c::registers_hex,        registers_hex,       K{},                         {c::view_menu, " HEX - формат значений регистров", true}, nullptr},
    {c::ports_hex,            ports_hex,           K{},                         {c::view_menu, " HEX - формат значений портов"}, nullptr},
    {c::registers_bin,        registers_bin,       K{},                         {c::view_menu, " BIN - формат  значений регистров"}, nullptr},
    {c::ports_bin,            ports_bin,           K{},                         {c::view_menu, " BIN - формат  значений портов"}, nullptr},
    {c::view_disassembly,     view_disassembly,    K{},                         {c::view_menu, "  Код: дизассемблер", true}, nullptr},
    {c::view_source,          view_source,         K{},                         {c::view_menu, "  Код: исходный текст"}, nullptr},
    {c::view_mixed,           view_mixed,          K{},                         {c::view_menu, "  Код: смешанный"}, nullptr},
    {c::next_view,            next_view,           K{key::AltV},                {},
                                                                              "вид окна кода по кругу: дизассемблер,\n"
                                                                              "исходный текст, смешанный"},

    {c::show_console,         show_console,        K{key::AltF5},               {c::view_menu, " Консоль программы··········Alt+F5 ", true},
                                                                              "консоль программы на весь экран\n"
                                                                              "(до любой клавиши)"},
    {c::single_step,          single_step,         K{key::F7},                  {c::debug_menu, " Выполнить один шаг (команду)··············F7 "},
                                                                              "выполнить одну команду (шаг)"},
    {c::animated_trace,       animated_trace,      K{key::F9, key::AltG},       {c::debug_menu, " Трассировать(выполнить)···················F9 "},
                                                                              "трассировка (выполнение с показом)"},
    {c::full_speed_run,       full_speed_run,      K{key::CtrlF9},              {c::debug_menu, " Быстрое выполнение программы ········Ctrl+F9 "},
                                                                              "быстрое выполнение программы"},
    {c::toggle_breakpoint,    breakpoint_command,  K{key::Enter, key::CtrlF8},  {c::debug_menu, " Поставить(удалить) точку прерывания····Enter "},
                                                                              "поставить или снять точку прерывания\n"
                                                                              "на первой строке окна кода"},
    {c::step_over,            step_over,           K{key::F8},                  {c::debug_menu, " Шаг с обходом подпрограмм·················F8 ", true},
                                                                              "шаг с обходом подпрограммы: CALL или\n"
                                                                              "выполняемый Ccc - до возврата за него"},
    {c::run_to_line,          run_to_line,         K{key::F4},                  {c::debug_menu, " Выполнить до верхней строки кода··········F4 "},
                                                                              "выполнить до первой строки окна кода"},
    {c::run_until_return,     run_until_return,    K{key::AltF8},               {c::debug_menu, " Выполнить до возврата·················Alt+F8 "},
                                                                              "выполнить до возврата из подпрограммы"},
    {c::real_time_run,        real_time_run,       K{key::AltF9},               {c::debug_menu, " Выполнение в реальном времени·········Alt+F9 "},
                                                                              "выполнение в реальном времени"},
    {c::step_back,            step_back,           K{key::AltF4},               {c::debug_menu, " Шаг назад (отмена команды)············Alt+F4 "},
                                                                              "шаг назад: отменить последнюю команду\n"
                                                                              "(или целое быстрое выполнение)"},
    {c::go_to,                go_to,               K{key::CtrlG},               {c::debug_menu, " Перейти к метке или адресу············Ctrl+G ", true},
                                                                              "перейти к метке или адресу"},
    {c::show_stack,           show_stack,          K{key::AltS},                {c::debug_menu, " Показать стек··························Alt+S "},
                                                                              "показать стек"},
    {c::reset_program,        reset_program,       K{key::CtrlF2},              {c::debug_menu, " Сброс программы······················Ctrl+F2 "},
                                                                              "сброс программы: память, регистры, такты\n"
                                                                              "- как после загрузки"},
    {c::trace_options,        trace_options,       K{key::AltO},                {c::debug_menu, " Опции трассировки······················ALT+O ", true},
                                                                              "опции трассировки"},
    {c::reset_cycle_counter,  reset_cycle_counter, K{key::AltC},                {c::debug_menu, " Обнуление счетчика тактов··············ALT+C ", true},
                                                                              "обнулить счетчик тактов"},

    {c::start_point,          start_point,         K{},                         {c::options_menu, " Исходная точка трансляции программы... "}, nullptr},
    {c::stop_at_start,        stop_at_start,       K{},                         {c::options_menu, " Отключить трансляцию выше исх. точки   "}, nullptr},
    {c::allow_above_start,    allow_above_start,   K{},                         {c::options_menu, " Включить трансляцию выше исх.  точки   "}, nullptr},
    {c::save_state,           save_state,          K{},                         {c::options_menu, " Сохранить состояние реурсов и установок ", true}, nullptr},
    {c::restore_state,        restore_state,       K{},                         {c::options_menu, " Восстановить сотояние реурсов и установок "}, nullptr},
    {c::show_labels,          toggle_labels,       K{},                         {c::options_menu, "  Метки в коде программы", true}, nullptr},
    {c::cpu_kit,              choose_cpu_kit,      K{},                         {c::options_menu, "  Модель КР580 комплекта", true}, nullptr},
    {c::cpu_exact,            choose_cpu_exact,    K{},                         {c::options_menu, "  Точная модель КР580ВМ80А"}, nullptr},
    {c::console_switch,       console_switch,      K{},                         {c::options_menu, "  Консоль CP/M (CALL 5)", true}, nullptr},

    {c::help_debugger,        help_debugger,       K{key::F1},                  {c::help_menu, " Как пользоваться отладчиком...F1 "},
                                                                              "помощь по отладчику"},
    {c::help_assembler,       help_assembler,      K{},                         {c::help_menu, " Как пользоваться компилятором "}, nullptr},
    {c::about,                about,               K{},                         {c::help_menu, " О этой программе ...", true}, nullptr},

    {c::menu,                 open_menu,           K{key::F10},                 {},  "меню"},
    {c::code_up,              scroll_up,           K{key::Up},                  {},  "окно кода на одну команду вверх"},
    {c::code_down,            scroll_down,         K{key::Down},                {},  "окно кода на одну команду вниз"},
};

// The keys that are no letter and no function key, by name.
const struct {
    // Matched on the whole code, scan code and character together, before key_name tries to work a
    // name out.
    KeyCode key;
    const char* name;
} kKeyNames[] = {
    {key::Enter, "Enter"}, {key::Esc, "Esc"},     {key::Tab, "Tab"},       {key::Backspace, "Backspace"},
    {key::Space, "Space"}, {key::Up, "Up"},       {key::Down, "Down"},     {key::Left, "Left"},
    {key::Right, "Right"}, {key::PgUp, "PgUp"},   {key::PgDn, "PgDn"},     {key::Home, "Home"},
    {key::End, "End"},     {key::Ins, "Ins"},     {key::Del, "Del"},
};
// clang-format on

void open_menu(Debugger& d) {
    // Without a menu there is nothing to run, and the status line and d.command stay as they were.
    if (!d.menu) return;
    status_line_clear();
    // The id is stored before the command runs, so a command started from the menu finds its own
    // id in d.command. run_key_command does not set this field. An id that matches no row with a
    // menu title does nothing.
    d.command = menu_run(d.menu);
    run_menu_command(d, d.command);
}

// The columns of the key help: keys from column 3, the text from column 20.
constexpr size_t kKeysIndent = 3;
// The "- " before the text takes the two columns just left of this one, so keys and padding have
// to fill 18 columns. Continued lines are indented by the full 20.
constexpr size_t kTextColumn = 20;

// Width in characters of UTF-8 text.
size_t text_width(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte Cyrillic
    // letter adds 1. This is a count of code points, which equals columns only for characters one
    // column wide.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// The span refers to the static array itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const Command> command_table() { return kCommands; }

// Names follow the PC keyboard's codes: F1-F10 plain, with Shift, Ctrl and
// Alt at scan codes 3Bh, 54h, 5Eh and 68h; Alt+letter is the letter's scan
// code alone, Ctrl+letter its scan code with the control character.
std::string key_name(KeyCode key) {
    for (const auto& k : kKeyNames)
        if (k.key == key) return k.name;
    // A key code holds the scan code in its high byte and the character in its low byte; the
    // character is 0 for function keys and Alt combinations.
    const uint8_t scan = key >> 8, ch = key & 0xFF;
    if (ch == 0) {
        // Each bank covers ten consecutive scan codes, F1 to F10, and the four do not overlap.
        // Scan code 70h lies in the bank from 68h, and 70h - 68h + 1 = 9 gives "Alt+F9"; 60h gives
        // "Ctrl+F3" in the same way.
        const struct {
            uint8_t first_scan;
            const char* prefix;
        } banks[] = {{0x3B, ""}, {0x54, "Shift+"}, {0x5E, "Ctrl+"}, {0x68, "Alt+"}};
        for (const auto& b : banks)
            if (scan >= b.first_scan && scan < b.first_scan + 10)
                return b.prefix + ("F" + std::to_string(scan - b.first_scan + 1));
    }
    // Finds the letter whose own key has this scan code, then lets the character decide the
    // prefix: 0 is Alt, and the letter's place in the alphabet is Ctrl, so 7 on the G key is
    // "Ctrl+G". A plain letter has the same scan code but neither of these characters, so it gets
    // no name.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (key_for_char(static_cast<uint8_t>(letter)) >> 8 != scan) continue;
        if (ch == 0) return std::string("Alt+") + letter;
        if (ch == letter - 'A' + 1) return std::string("Ctrl+") + letter;
    }
    return {};
}

void run_key_command(Debugger& d, KeyCode key) {
    // Unused key slots hold 0, so a zero code would match the first row with a free slot and run
    // edit_memory.
    if (key == 0) return;
    // Rows are searched from the top and the search ends with the first match, so if two rows
    // shared a key, only the earlier one would run.
    for (const Command& c : kCommands)
        for (KeyCode k : c.keys)
            if (k == key) {
                c.run(d);
                return;
            }
}

void run_menu_command(Debugger& d, uint16_t id) {
    // Rows with title 0 are passed over, so the keys-only commands cannot be started by id. This
    // also keeps open_menu from starting itself again through the id of its own row.
    for (const Command& c : kCommands)
        if (c.menu.title != 0 && c.id == id) {
            c.run(d);
            return;
        }
}

std::string key_help_text() {
    std::string out;
    for (const Command& c : kCommands) {
        // The first slot decides whether a command has keys, so a row with a single key must put
        // it there. Rows without help text, mostly the menu-only ones, are left out as well.
        if (c.keys[0] == 0 || !c.help) continue;
        std::string keys;
        for (KeyCode k : c.keys)
            if (k != 0) keys += (keys.empty() ? "" : ", ") + key_name(k);
        std::string line = std::string(kKeysIndent, ' ') + keys;
        // Pads to column 18, where the dash goes: "   F9, Alt+G" is 12 wide and gets 6 spaces. The
        // comparison comes before the subtraction because the sizes are unsigned and a longer key
        // list would wrap round to a huge count; such a line gets one space instead.
        line.append(kTextColumn - 2 > text_width(line) ? kTextColumn - 2 - text_width(line) : 1, ' ');
        line += "- ";
        for (const char* p = c.help; *p; ++p) {
            // A line break in the help text ends the current line and starts the next with 20
            // spaces, which puts the continued text under the first line's text rather than under
            // its dash.
            if (*p == '\n') {
                out += line + "\n";
                line.assign(kTextColumn, ' ');
            } else {
                line += *p;
            }
        }
        // Writes the last or only line of the row; the loop above writes a line only when it meets
        // a break.
        out += line + "\n";
    }
    return out;
}
