// The ids of the debugger's menu titles and commands: a command's id is also
// its menu item's, what the menu gives back when the item is chosen. The
// command table (command_table.cpp) binds each id to its function.
#pragma once

#include <cstdint>

namespace command {
enum : uint16_t {
    // Menu titles.
    file_menu = 1,
    view_menu = 2,
    debug_menu = 3,
    options_menu = 4,
    help_menu = 5,
    // Файл
    load = 11,
    file_separator = 12,
    exit = 13,
    // Просмотр
    view_separator = 20,
    edit_memory = 21,
    edit_ports = 22,
    edit_registers = 23,
    registers_hex = 24,
    ports_hex = 25,
    registers_bin = 26,
    ports_bin = 27,
    view_disassembly = 28,  // the code window's three views
    view_source = 29,
    view_mixed = 30,
    show_console = 65,  // the console's output on the whole screen
    // Отладка
    single_step = 31,
    trace_options = 32,
    animated_trace = 33,
    toggle_breakpoint = 34,
    full_speed_run = 35,
    reset_cycle_counter = 36,
    step_over = 37,
    run_to_line = 38,
    run_until_return = 39,
    step_back = 60,
    real_time_run = 61,
    go_to = 62,
    show_stack = 63,
    reset_program = 64,  // memory and registers back to right after the load
    // Опции
    start_point = 41,
    stop_at_start = 42,
    allow_above_start = 43,
    console_switch = 44,  // CALL 5 served as the CP/M console, or a stop
    save_state = 45,
    restore_state = 46,
    show_labels = 47,
    cpu_kit = 48,    // the kit's processor model
    cpu_exact = 49,  // the real КР580ВМ80А
    // Помощь
    help_debugger = 51,
    about = 52,
    help_assembler = 53,
    // Keys only, not in the menu
    menu = 70,
    code_up = 71,
    code_down = 72,
    next_view = 73,
};
}  // namespace command
