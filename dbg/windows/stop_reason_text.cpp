#include "dbg/windows/stop_reason_text.h"

#include <cstdio>

#include "dbg/machine/cpm_console.h"
#include "emu/instruction_facts.h"

namespace {

std::string with_address(const char* text, uint16_t address) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04Xh", address);
    return std::string(text) + hex;
}

// PC stayed: the instruction at PC is the one that did not move it. Only
// the kit's model stays on an unassigned opcode; the exact model executes it.
std::string stayed_text(const DebuggerModel& model) {
    const uint8_t opcode = read_byte(model.memory, model.state.PC);
    if (opcode == 0x76) return with_address(" Останов: команда HLT в ", model.state.PC);
    if (model.cpu == CpuModel::kit && !opcode_assigned(opcode)) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02Xh", opcode);
        return with_address((std::string(" Останов: неизвестный код команды ") + hex + " в ").c_str(), model.state.PC);
    }
    return with_address(" Останов: переход на себя в ", model.state.PC);
}

// The program ended: by the CP/M console's end (function 0 or JMP 0), or at
// 0005h with the console off.
std::string ended_text(const DebuggerModel& model) {
    if (model.state.PC == kCpmEntry && !model.console.enabled)
        return " Останов: вызов CP/M (0005h): консоль выключена (Опции)";
    if (model.console.enabled) return " Останов: программа завершена (JMP 0)";
    return " Останов: программа завершена";
}

}  // namespace

std::string stop_reason_text(StopReason reason, const DebuggerModel& model) {
    const uint16_t pc = model.state.PC;
    switch (reason) {
    case StopReason::stepped: return "";
    case StopReason::stayed: return stayed_text(model);
    case StopReason::breakpoint: return with_address(" Останов: точка прерывания ", pc);
    case StopReason::key: return " Останов: нажата клавиша";
    case StopReason::line_reached: return with_address(" Останов: достигнута строка ", pc);
    case StopReason::returned: return with_address(" Останов: возврат из подпрограммы в ", pc);
    case StopReason::limit: return " Останов: выполнено заданное число команд";
    case StopReason::outside: return with_address(" Останов: выход за пределы программы в ", pc);
    case StopReason::program_ended: return ended_text(model);
    case StopReason::input_wanted: return " Останов: программа ждет ввода с консоли (F9 - продолжить)";
    }
    return "";
}
