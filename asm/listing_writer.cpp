#include "asm/listing_writer.h"

#include <array>
#include <string_view>

#include "asm/console_text.h"
#include "asm/output_file.h"
#include "tui/cp866.h"

namespace {

// Opcode texts in short form: the first blank becomes "\t " and a comma
// with an operand after it ",\t " (so "MOV A,M" lists as "MOV\t A,\t M").
// clang-format off
constexpr const char* kShortTexts[256] = {
//  0          1          2          3          4          5          6          7          8          9          A          B          C          D          E          F
    "NOP",     "LXI B",   "STAX B",  "INX B",   "INR B",   "DCR B",   "MVI B,",  "RLC",     nullptr,   "DAD B",   "LDAX B",  "DCX B",   "INR C",   "DCR C",   "MVI C,",  "RRC",  // 0
    nullptr,   "LXI D",   "STAX D",  "INX D",   "INR D",   "DCR D",   "MVI D,",  "RAL",     nullptr,   "DAD D",   "LDAX D",  "DCX D",   "INR E",   "DCR E",   "MVI E,",  "RAR",  // 1
    nullptr,   "LXI H",   "SHLD",    "INX H",   "INR H",   "DCR H",   "MVI H,",  "DAA",     nullptr,   "DAD H",   "LHLD",    "DCX H",   "INR L",   "DCR L",   "MVI L,",  "CMA",  // 2
    nullptr,   "LXI SP",  "STA",     "INX SP",  "INR M",   "DCR M",   "MVI M,",  "STC",     nullptr,   "DAD SP",  "LDA",     "DCX SP",  "INR A",   "DCR A",   "MVI A,",  "CMC",  // 3
    "MOV B,B", "MOV B,C", "MOV B,D", "MOV B,E", "MOV B,H", "MOV B,L", "MOV B,M", "MOV B,A", "MOV C,B", "MOV C,C", "MOV C,D", "MOV C,E", "MOV C,H", "MOV C,L", "MOV C,M", "MOV C,A",  // 4
    "MOV D,B", "MOV D,C", "MOV D,D", "MOV D,E", "MOV D,H", "MOV D,L", "MOV D,M", "MOV D,A", "MOV E,B", "MOV E,C", "MOV E,D", "MOV E,E", "MOV E,H", "MOV E,L", "MOV E,M", "MOV E,A",  // 5
    "MOV H,B", "MOV H,C", "MOV H,D", "MOV H,E", "MOV H,H", "MOV H,L", "MOV H,M", "MOV H,A", "MOV L,B", "MOV L,C", "MOV L,D", "MOV L,E", "MOV L,H", "MOV L,L", "MOV L,M", "MOV L,A",  // 6
    "MOV M,B", "MOV M,C", "MOV M,D", "MOV M,E", "MOV M,H", "MOV M,L", "HLT",     "MOV M,A", "MOV A,B", "MOV A,C", "MOV A,D", "MOV A,E", "MOV A,H", "MOV A,L", "MOV A,M", "MOV A,A",  // 7
    "ADD B",   "ADD C",   "ADD D",   "ADD E",   "ADD H",   "ADD L",   "ADD M",   "ADD A",   "ADC B",   "ADC C",   "ADC D",   "ADC E",   "ADC H",   "ADC L",   "ADC M",   "ADC A",  // 8
    "SUB B",   "SUB C",   "SUB D",   "SUB E",   "SUB H",   "SUB L",   "SUB M",   "SUB A",   "SBB B",   "SBB C",   "SBB D",   "SBB E",   "SBB H",   "SBB L",   "SBB M",   "SBB A",  // 9
    "ANA B",   "ANA C",   "ANA D",   "ANA E",   "ANA H",   "ANA L",   "ANA M",   "ANA A",   "XRA B",   "XRA C",   "XRA D",   "XRA E",   "XRA H",   "XRA L",   "XRA M",   "XRA A",  // A
    "ORA B",   "ORA C",   "ORA D",   "ORA E",   "ORA H",   "ORA L",   "ORA M",   "ORA A",   "CMP B",   "CMP C",   "CMP D",   "CMP E",   "CMP H",   "CMP L",   "CMP M",   "CMP A",  // B
    "RNZ",     "POP B",   "JNZ",     "JMP",     "CNZ",     "PUSH B",  "ADI",     "RST 0",   "RZ",      "RET",     "JZ",      nullptr,   "CZ",      "CALL",    "ACI",     "RST 1",  // C
    "RNC",     "POP D",   "JNC",     "OUT",     "CNC",     "PUSH D",  "SUI",     "RST 2",   "RC",      nullptr,   "JC",      "IN",      "CC",      nullptr,   "SBI",     "RST 3",  // D
    "RPO",     "POP H",   "JPO",     "XTHL",    "CPO",     "PUSH H",  "ANI",     "RST 4",   "RPE",     "PCHL",    "JPE",     "XCHG",    "CPE",     nullptr,   "XRI",     "RST 5",  // E
    "RP",      "POP PSW", "JP",      "DI",      "CP",      "PUSH PSW","ORI",     "RST 6",   "RM",      "SPHL",    "JM",      "EI",      "CM",      nullptr,   "CPI",     "RST 7",  // F
};
// clang-format on

constexpr std::string_view kTwoByte[] = {"MVI", "ADI", "ACI", "SUI", "SBI", "ANI",
                                         "XRI", "ORI", "CPI", "IN",  "OUT"};
constexpr std::string_view kThreeByte[] = {
    "LXI", "SHLD", "LHLD", "STA", "LDA", "JMP", "CALL", "JNZ", "JZ",  "JNC", "JC", "JPO",
    "JPE", "JP",   "JM",   "CNZ", "CZ",  "CNC", "CC",   "CPO", "CPE", "CP",  "CM"};

int length_of(std::string_view mnemonic) {
    for (auto m : kTwoByte)
        if (m == mnemonic) return 2;
    for (auto m : kThreeByte)
        if (m == mnemonic) return 3;
    return 1;
}

struct expanded_table {
    std::array<std::string, 256> text;
    std::array<int, 256> length{};

    expanded_table() {
        for (int op = 0; op < 256; ++op) {
            const char* s = kShortTexts[op];
            if (s == nullptr) continue;
            std::string_view brief(s);
            length[op] = length_of(brief.substr(0, brief.find(' ')));
            std::string& t = text[op];
            bool first_blank = true;
            for (size_t i = 0; i < brief.size(); ++i) {
                char c = brief[i];
                if (c == ' ' && first_blank) {
                    t += "\t ";
                    first_blank = false;
                } else if (c == ',' && i + 1 < brief.size()) {
                    t += ",\t ";
                } else {
                    t += c;
                }
            }
        }
    }
};

const expanded_table& table() {
    static const expanded_table t;
    return t;
}

// The title block, CP866 with "\n" line ends.
std::string title_block() {
    std::string t = "\n Ассемблер К580ВМ80, кросс-ассемблер, v 1.00b  1995.\n";
    t += " Листинг кодов команд.\n\n";
    t += " ";
    for (int i = 0; i < 46; ++i) t += "─";
    t += " \n\n";
    t += " ┌";
    for (int i = 0; i < 67; ++i) t += "─";
    t += "┐\n";
    t += " │     Адрес        Код команды        Команда  с параметрами        │\n";
    t += " └─┬──────────────┬──────────────┬───────────────────────────────┬───┘\n";
    std::string block = cp866::from_utf8(t);
    block += std::string(3, ' ') + '\x19' + std::string(14, ' ') + '\x19' + std::string(14, ' ') +
             '\x19' + std::string(31, ' ') + '\x19' + '\n';
    return block;
}

// "\n" to CR LF, as a text-mode file has it on disk.
std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

listing_opcode listing_opcode_of(uint8_t opcode) {
    const expanded_table& t = table();
    if (t.length[opcode] == 0) return {nullptr, 0};
    return {t.text[opcode].c_str(), t.length[opcode]};
}

std::string listing_bytes(const uint8_t* code_image, uint16_t L, bool& complete) {
    // Bytes past L read as 0 (an instruction cut off at the end of the image).
    auto at = [&](unsigned p) -> unsigned { return p < L ? code_image[p] : 0; };
    std::string text = title_block();
    complete = true;
    char row[64];
    for (unsigned p = 0; p < L; ++p) {
        unsigned b = code_image[p];
        listing_opcode op = listing_opcode_of(uint8_t(b));
        if (op.length == 0) {
            complete = false;
            break;
        }
        int n;
        if (op.length == 1) {
            n = std::snprintf(row, sizeof row, "\t%04X\t\t%02X\t\t%s\n", p, b, op.text);
        } else if (op.length == 2) {
            n = std::snprintf(row, sizeof row, "\t%04X\t\t%02X\t\t%s\t %02X\n", p, b, op.text, at(p + 1));
            p += 1;
        } else {
            n = std::snprintf(row, sizeof row, "\t%04X\t\t%02X\t\t%s\t %02X %02X\n", p, b, op.text,
                              at(p + 1), at(p + 2));
            p += 2;
        }
        text.append(row, size_t(n));
    }
    return with_crlf(text);
}

int write_listing(const char* name, const uint8_t* code_image, uint16_t L, FILE* out) {
    output_file file;
    if (!file.create(name)) {
        say_with_name(out, "\n\ncan't open file '", name, "'\n");
        return 0;
    }
    say_with_name(out, "\nCreate list-file  : \n·······", name, "\n");
    bool complete = true;
    std::string bytes = listing_bytes(code_image, L, complete);
    if (!complete) {
        say_text(out, "Произошла внутреняя ошибка,\n");
        say_text(out, "\t Пожалуйста сообщите о ней автору.\n");
    }
    if (!file.write_and_close(bytes)) {
        say_write_failed(out, name, file.error());
        return 0;
    }
    return 1;
}
