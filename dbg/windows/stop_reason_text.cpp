#include "dbg/windows/stop_reason_text.h"

#include <cstdio>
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
    case StopReason::program_ended: return " Останов: программа завершена";
    case StopReason::outside: return with_address(" Останов: выход за пределы программы в ", pc);
    }
    return "";
}
