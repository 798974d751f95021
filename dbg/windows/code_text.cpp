/*
 * Disassembles one instruction and, for an instruction with a word operand, tries to put a label's
 * name in place of the number.
 */
#include "dbg/windows/code_text.h"

#include "dbg/windows/symbol_text.h"
#include "emu/disassembler.h"

CodeText code_text(const DebuggerModel& model, uint16_t address, int width) {
    const Disassembly d = disassemble(model.memory, address);
    CodeText out{d.text, d.next};
    const InstructionInfo& info = instruction_info(read_byte(model.memory, address));
    if (!model.show_labels || info.operand != OperandKind::word) return out;
    // The casts wrap the operand's addresses at 64K: for an instruction at FFFFh they are 0000h
    // and 0001h.
    const uint16_t operand = pair(read_byte(model.memory, static_cast<uint16_t>(address + 2)),
                                  read_byte(model.memory, static_cast<uint16_t>(address + 1)));
    const Symbol* label = label_at(model.symbols, operand);
    if (!label) return out;
    std::string text = std::string(info.text) + symbol_screen_text(label->name);
    if (static_cast<int>(text.size()) <= width) out.text = std::move(text);
    return out;
}
