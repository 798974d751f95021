// The largest program the assembler's limits hold, generated the same way
// every time: about 4990 instructions of every form, 1000 labels used 1200
// times (each at least once, some ahead of their definition), DB lines that
// fill the code image to 19 990 bytes (one-byte opcodes), ORG 100h, mnemonics, registers and
// labels in mixed case, decimal and h-suffixed numbers, comments, CR LF.
// With it, the code image the 8080's encodings give, worked out here
// independently of the assembler's tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MaxProgram {
    std::string source;
    std::vector<uint8_t> image;  // from the origin on
    int instructions = 0;
    int labels = 0;
    int label_uses = 0;
};

namespace max_program_detail {

class Random {
public:
    explicit Random(uint32_t seed) : x_(seed) {}
    uint32_t next() {  // xorshift32
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return x_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    uint32_t x_;
};

// A word in upper, lower or capitalised form.
inline std::string mixed_case(const std::string& word, Random& r) {
    std::string s = word;
    const int how = r.below(3);
    for (size_t i = 0; i < s.size(); ++i)
        if ((how == 0 || (how == 2 && i == 0)) && s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 32);
    return s;
}

inline std::string number(unsigned value, Random& r) {
    if (r.below(2) == 0) return std::to_string(value);
    static const char* const digits[] = {"0123456789abcdef", "0123456789ABCDEF"};
    const char* d = digits[r.below(2)];
    std::string s;
    do {
        s.insert(s.begin(), d[value & 15]);
        value >>= 4;
    } while (value);
    if (s[0] > '9') s.insert(s.begin(), '0');
    return s + (r.below(2) ? "h" : "H");
}

struct Item {
    std::string text;            // the statement, with {} where a label goes
    std::vector<uint8_t> bytes;  // with the label's address still 0
    int label = -1;              // the label used, or -1
    int defines = -1;            // the label defined on this line, or -1
};

constexpr const char* kRegs[] = {"b", "c", "d", "e", "h", "l", "m", "a"};
constexpr const char* kPairs[] = {"b", "d", "h", "sp"};
constexpr const char* kStackPairs[] = {"b", "d", "h", "psw"};
constexpr const char* kConditions[] = {"nz", "z", "nc", "c", "po", "pe", "p", "m"};

// One instruction of a form chosen at random; label_use: an address form
// whose operand is a label, filled in later.
inline Item instruction(Random& r, bool label_use) {
    auto reg = [&](int i) { return mixed_case(kRegs[i], r); };
    Item it;
    auto put = [&](const std::string& m, const std::string& operands, std::vector<uint8_t> bytes) {
        it.text = mixed_case(m, r) + (operands.empty() ? "" : std::string(r.below(2) ? " " : "\t") + operands);
        it.bytes = std::move(bytes);
    };
    if (label_use) {
        static const struct {
            const char* name;
            uint8_t op;
        } kAddress[] = {{"jmp", 0xC3}, {"call", 0xCD}, {"lda", 0x3A}, {"sta", 0x32}, {"lhld", 0x2A}, {"shld", 0x22}};
        const int k = r.below(8);
        if (k < 6) {
            put(kAddress[k].name, "{}", {kAddress[k].op, 0, 0});
        } else {
            const int cc = r.below(8);
            put((k == 6 ? "j" : "c") + std::string(kConditions[cc]), "{}",
                {static_cast<uint8_t>((k == 6 ? 0xC2 : 0xC4) | cc << 3), 0, 0});
        }
        return it;
    }
    const int d = r.below(8), s = r.below(8), p = r.below(4);
    const unsigned byte = static_cast<unsigned>(r.below(256)), word = r.next() & 0xFFFF;
    static const char* const kAlu[] = {"add", "adc", "sub", "sbb", "ana", "xra", "ora", "cmp"};
    static const char* const kAluImm[] = {"adi", "aci", "sui", "sbi", "ani", "xri", "ori", "cpi"};
    static const struct {
        const char* name;
        uint8_t op;
    } kImplied[] = {{"nop", 0x00},  {"rlc", 0x07}, {"rrc", 0x0F}, {"ral", 0x17},  {"rar", 0x1F},  {"daa", 0x27},
                    {"cma", 0x2F},  {"stc", 0x37}, {"cmc", 0x3F}, {"xchg", 0xEB}, {"xthl", 0xE3}, {"sphl", 0xF9},
                    {"pchl", 0xE9}, {"ei", 0xFB},  {"di", 0xF3},  {"ret", 0xC9},  {"hlt", 0x76}};
    const uint8_t lo = static_cast<uint8_t>(word & 0xFF), hi = static_cast<uint8_t>(word >> 8);
    switch (r.below(16)) {
    case 0:
    case 1:
    case 2:
        if (d == 6 && s == 6) return instruction(r, false);  // that would be HLT
        put("mov", reg(d) + "," + (r.below(2) ? " " : "") + reg(s), {static_cast<uint8_t>(0x40 | d << 3 | s)});
        break;
    case 3:
        put("mvi", reg(d) + "," + number(byte, r), {static_cast<uint8_t>(0x06 | d << 3), static_cast<uint8_t>(byte)});
        break;
    case 4:
    case 5: put(kAlu[d], reg(s), {static_cast<uint8_t>(0x80 | d << 3 | s)}); break;
    case 6: put(kAluImm[d], number(byte, r), {static_cast<uint8_t>(0xC6 | d << 3), static_cast<uint8_t>(byte)}); break;
    case 7:
        put(r.below(2) ? "inr" : "dcr", reg(d), {});
        it.bytes = {static_cast<uint8_t>((it.text[0] == 'i' || it.text[0] == 'I' ? 0x04 : 0x05) | d << 3)};
        break;
    case 8:
        put("lxi", mixed_case(kPairs[p], r) + "," + number(word, r), {static_cast<uint8_t>(0x01 | p << 4), lo, hi});
        break;
    case 9: {
        static const char* const kPairOps[] = {"inx", "dcx", "dad"};
        static const uint8_t kPairCodes[] = {0x03, 0x0B, 0x09};
        const int k = r.below(3);
        put(kPairOps[k], mixed_case(kPairs[p], r), {static_cast<uint8_t>(kPairCodes[k] | p << 4)});
        break;
    }
    case 10: {
        const bool push = r.below(2);
        put(push ? "push" : "pop", mixed_case(kStackPairs[p], r),
            {static_cast<uint8_t>((push ? 0xC5 : 0xC1) | p << 4)});
        break;
    }
    case 11: {
        const int k = r.below(int(sizeof kImplied / sizeof kImplied[0]));
        put(kImplied[k].name, "", {kImplied[k].op});
        break;
    }
    case 12: put("r" + std::string(kConditions[d]), "", {static_cast<uint8_t>(0xC0 | d << 3)}); break;
    case 13: put("rst", std::to_string(d), {static_cast<uint8_t>(0xC7 | d << 3)}); break;
    case 14:
        if (r.below(2)) put(r.below(2) ? "in" : "out", number(byte, r), {});
        else put(r.below(2) ? "ldax" : "stax", mixed_case(p & 1 ? "d" : "b", r), {});
        {
            const std::string m = it.text.substr(0, it.text.find_first_of(" \t"));
            std::string low;
            for (char c : m) low += static_cast<char>(c | 0x20);
            if (low == "in") it.bytes = {0xDB, static_cast<uint8_t>(byte)};
            else if (low == "out") it.bytes = {0xD3, static_cast<uint8_t>(byte)};
            else it.bytes = {static_cast<uint8_t>((low == "ldax" ? 0x0A : 0x02) | (p & 1) << 4)};
        }
        break;
    default: {  // a jump or call to a number
        const int cc = r.below(8);
        put(r.below(2) ? "j" + std::string(kConditions[cc]) : "c" + std::string(kConditions[cc]), number(word, r), {});
        it.bytes = {static_cast<uint8_t>(((it.text[0] | 0x20) == 'j' ? 0xC2 : 0xC4) | cc << 3), lo, hi};
        break;
    }
    }
    return it;
}

// The listing reads data as instructions too: DB values are one-byte
// opcodes, so that it stays in step and lists the whole image.
inline bool is_one_byte_opcode(unsigned v) {
    static const unsigned kNot[] = {
        0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD,                          // unassigned
        0x06, 0x0E, 0x16, 0x1E, 0x26, 0x2E, 0x36, 0x3E, 0xC6, 0xCE, 0xD6, 0xDE,                          // two bytes
        0xE6, 0xEE, 0xF6, 0xFE, 0xDB, 0xD3, 0x01, 0x11, 0x21, 0x31, 0x22, 0x2A, 0x32, 0x3A, 0xC3, 0xCD,  // three bytes
        0xC2, 0xCA, 0xD2, 0xDA, 0xE2, 0xEA, 0xF2, 0xFA, 0xC4, 0xCC, 0xD4, 0xDC, 0xE4, 0xEC, 0xF4, 0xFC};
    for (unsigned u : kNot)
        if (v == u) return false;
    return true;
}

// Label names: a letter that is no hexadecimal digit, then two digits, so
// that none is a number, a register or a mnemonic.
inline std::string label_name(int i) {
    static const char kFirst[] = "gknqtuvwyz";
    return std::string(1, kFirst[i / 100]) + static_cast<char>('0' + i / 10 % 10) + static_cast<char>('0' + i % 10);
}

}  // namespace max_program_detail

inline MaxProgram max_program(int instructions = 4990, int labels = 1000, int uses = 1200, int code_bytes = 19990) {
    using namespace max_program_detail;
    Random r(8080);
    const uint16_t origin = 0x100;
    // Which instructions use a label, and which label: every label once in a
    // shuffled order, then the rest at random.
    std::vector<int> users(instructions, -1);
    std::vector<int> order(labels);
    for (int i = 0; i < labels; ++i) order[i] = i;
    for (int i = labels - 1; i > 0; --i) std::swap(order[i], order[r.below(i + 1)]);
    for (int u = 0; u < uses; ++u) {
        int at;
        do at = r.below(instructions);
        while (users[at] >= 0);
        users[at] = u < labels ? order[u] : r.below(labels);
    }
    std::vector<Item> items;
    int instruction_bytes = 0;
    for (int i = 0; i < instructions; ++i) {
        items.push_back(instruction(r, users[i] >= 0));
        if (users[i] >= 0) items.back().label = users[i];
        instruction_bytes += static_cast<int>(items.back().bytes.size());
    }
    // Labels on distinct instructions, in source order of definition.
    std::vector<int> defined_at(labels);
    {
        std::vector<char> taken(instructions, 0);
        for (int l = 0; l < labels; ++l) {
            int at;
            do at = r.below(instructions);
            while (taken[at]);
            taken[at] = 1;
            items[at].defines = l;
        }
    }
    // DB lines, one value each, in runs after random instructions.
    const int fill = code_bytes - instruction_bytes;
    std::vector<int> db_after(instructions, 0);
    for (int left = fill; left > 0;) {
        const int run = std::min(left, 1 + r.below(40));
        db_after[r.below(instructions)] += run;
        left -= run;
    }
    // Addresses, then the text and the bytes.
    std::vector<uint16_t> address(labels);
    {
        uint32_t pc = origin;
        for (int i = 0; i < instructions; ++i) {
            if (items[i].defines >= 0) address[items[i].defines] = static_cast<uint16_t>(pc);
            pc += static_cast<uint32_t>(items[i].bytes.size() + db_after[i]);
        }
    }
    MaxProgram p;
    p.instructions = instructions, p.labels = labels, p.label_uses = uses;
    p.source = "; the largest program: generated, do not edit\r\n\t" + mixed_case("org", r) + " 100h\r\n";
    for (int i = 0; i < instructions; ++i) {
        Item& it = items[i];
        std::string line;
        if (it.defines >= 0) line = mixed_case(label_name(it.defines), r) + ":";
        line += r.below(2) ? "\t" : "  ";
        std::string text = it.text;
        if (it.label >= 0) {
            text.replace(text.find("{}"), 2, mixed_case(label_name(it.label), r));
            it.bytes[1] = static_cast<uint8_t>(address[it.label] & 0xFF);
            it.bytes[2] = static_cast<uint8_t>(address[it.label] >> 8);
        }
        line += text;
        if (r.below(8) == 0) line += "\t; note " + std::to_string(i);
        p.source += line + "\r\n";
        p.image.insert(p.image.end(), it.bytes.begin(), it.bytes.end());
        for (int k = 0; k < db_after[i]; ++k) {
            unsigned v;
            do v = static_cast<unsigned>(r.below(256));
            while (!is_one_byte_opcode(v));
            p.source += "\t" + mixed_case("db", r) + " " + number(v, r) + "\r\n";
            p.image.push_back(static_cast<uint8_t>(v));
        }
    }
    return p;
}
