/*
 * Builds one Russian status line from a recorded difference between the kit's model and the chip,
 * choosing the wording by its kind; no difference, or a kind not listed, gives an empty string.
 */
#include "dbg/windows/model_difference_text.h"

#include <cstdio>
#include <cstring>

#include "emu/disassembler.h"

namespace {

const char* const kPrefix = " Модель комплекта: ";

std::string hex(unsigned value, int digits) {
    // Room for six characters, the h and the NUL; the callers ask for 2 or 4 digits, and the value
    // 5 with 2 digits gives 05h.
    char text[8];
    std::snprintf(text, sizeof text, "%0*Xh", digits, value);
    return text;
}

// "A=12h C=1", with every flag of S, Z, P, C on which the two differ.
std::string result_of(uint8_t a, uint8_t f, uint8_t other_f) {
    static constexpr struct {
        uint8_t bit;
        const char* name;
    } kFlags[] = {{flag::S, "S"}, {flag::Z, "Z"}, {flag::P, "P"}, {flag::C, "C"}};
    std::string text = "A=" + hex(a, 2);
    for (const auto& fl : kFlags)
        if (((f ^ other_f) & fl.bit) != 0) text += std::string(" ") + fl.name + "=" + ((f & fl.bit) ? "1" : "0");
    return text;
}

// The mnemonic alone: "JMP" of "JMP  ".
std::string mnemonic(uint8_t opcode) {
    std::string text = instruction_info(opcode).text;
    const size_t end = text.find_first_of(' ');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

std::string model_difference_text(const ModelDifference& d) {
    switch (d.kind) {
    case DifferenceKind::none: return "";
    case DifferenceKind::pushed:
        // Without a push by the kit there is no second word to set against the chip's.
        if (!d.kit_pushed)
            return kPrefix + std::string("RST - переход; на КР580ВМ80А в стек записан ") + hex(d.chip_word, 4);
        return kPrefix + std::string("на КР580ВМ80А в стек записан ") + hex(d.chip_word, 4) + ", а не " +
               hex(d.kit_word, 4);
    case DifferenceKind::result:
        // The flag bytes are swapped in the second call, so both halves name the same flags and
        // can be compared one by one.
        return kPrefix + std::string("на КР580ВМ80А ") + result_of(d.chip_a, d.chip_f, d.kit_f) + ", а не " +
               result_of(d.kit_a, d.kit_f, d.chip_f);
    case DifferenceKind::unassigned:
        return kPrefix + std::string("код ") + hex(d.opcode, 2) + " - останов; КР580ВМ80А выполняет его как " +
               mnemonic(d.chip_opcode);
    }
    return "";
}
