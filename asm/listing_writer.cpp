#include "asm/listing_writer.h"

#include <array>
#include <cstring>
#include <string_view>

#include "asm/messages.h"
#include "asm/mnemonics.h"
#include "base/ascii_case.h"
#include "base/cp866.h"
#include "emu/disassembler.h"

namespace {

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = ascii_upper(c);
    return u;
}

// Every opcode's listing text and length, built from the instruction table:
// the name, then "\t " and the first operand, then ",\t " and the second
// ("MOV\t A,\t M"); an immediate operand leaves its comma ("MVI\t B,").
struct expanded_table {
    std::array<std::string, 256> text;
    // Zero, the value left where nothing is added, marks a byte that is no opcode.
    std::array<int, 256> length{};

    void add(int opcode, const mnemonic_entry& in, std::string_view first = {}, std::string_view second = {}) {
        std::string& t = text[opcode];
        t = upper(in.name);
        if (!first.empty()) t += "\t " + upper(first);
        if (in.kind == form::mvi) t += ",";
        if (!second.empty()) t += ",\t " + upper(second);
        length[opcode] = instruction_length(uint8_t(opcode));  // the processor's, from emu
    }

    void add_pairs(const mnemonic_entry& in, int pairs, int fourth) {
        for (int p = 0; p < pairs; ++p) add(in.opcode + 16 * p, in, register_name(pair_register(p, fourth)));
    }

    expanded_table() {
        for (const mnemonic_entry& in : mnemonic_table) {
            switch (in.kind) {
            case form::implied:
            case form::byte:
            case form::address: add(in.opcode, in); break;
            case form::reg:
                for (int r = reg_b; r <= reg_a; ++r) add(in.opcode + r, in, register_name(r));
                break;
            case form::reg_mid:
            case form::mvi:
                for (int r = reg_b; r <= reg_a; ++r) add(in.opcode + 8 * r, in, register_name(r));
                break;
            case form::pair:
            case form::lxi: add_pairs(in, 4, reg_sp); break;
            case form::ldax:
            case form::stax: add_pairs(in, 2, reg_sp); break;
            case form::stack: add_pairs(in, 4, reg_psw); break;
            case form::mov:
                for (int d = reg_b; d <= reg_a; ++d)
                    for (int s = reg_b; s <= reg_a; ++s)
                        if (d != reg_m || s != reg_m)  // that opcode is hlt
                            add(in.opcode + 8 * d + s, in, register_name(d), register_name(s));
                break;
            case form::rst:
                for (int n = 0; n < 8; ++n) add(in.opcode + 8 * n, in, std::to_string(n));
                break;
            case form::org:
            case form::db: break;
            }
        }
    }
};

// Built once, at the first call, and constant from then on, so the text pointers that
// listing_opcode_of returns stay valid.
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
    // The \x19 bytes are added after the conversion; 3, 14, 14 and 31 spaces put each of them
    // under a ┬ of the line above.
    std::string block = cp866::from_utf8(t);
    block += std::string(3, ' ') + '\x19' + std::string(14, ' ') + '\x19' + std::string(14, ' ') + '\x19' +
             std::string(31, ' ') + '\x19' + '\n';
    return block;
}

// "\n" to CR LF, as a text-mode file has it on disk.
std::string with_crlf(std::string_view text) {
    std::string out;
    // Room for one line end in 16 bytes; more of them only cost a reallocation.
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

// The bytes C3 00 01 give one row: offset 0000, code C3, then JMP with 00 01, the operand bytes in
// image order. The offset is shown without the origin.
std::string listing_bytes(const uint8_t* code_image, uint16_t L) {
    // Bytes past L read as 0 (an instruction cut off at the end of the image).
    auto at = [&](unsigned p) -> unsigned { return p < L ? code_image[p] : 0; };
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto hex2 = [](std::string& t, unsigned v) {
        t += kHex[(v >> 4) & 15];
        t += kHex[v & 15];
    };
    // Only the title needs the conversion; the rows below write CR LF themselves.
    std::string text = with_crlf(title_block());
    text.reserve(text.size() + size_t(L) * 24);
    for (unsigned p = 0; p < L; ++p) {
        unsigned b = code_image[p];
        listing_opcode op = listing_opcode_of(uint8_t(b));
        // "\t%04X\t\t%02X\t\t" then the text (DB for a byte that is no opcode:
        // data where the decoding landed) and the operand bytes.
        text += '\t';
        // hex2 prints the low eight bits of its argument, so offset 1234h comes out as 12 and then
        // 34.
        hex2(text, p >> 8);
        hex2(text, p);
        text += "\t\t";
        hex2(text, b);
        text += "\t\t";
        // The length is tested first because text is null for a byte that is no opcode.
        text += op.length == 0 ? "DB" : op.text;
        if (op.length >= 2) {
            text += "\t ";
            hex2(text, at(p + 1));
        }
        if (op.length == 3) {
            text += ' ';
            hex2(text, at(p + 2));
        }
        text += "\r\n";
        // The loop's own ++p counts one byte, so a three-byte instruction adds 2 here. Data that
        // looks like such an opcode takes the bytes after it into its row.
        if (op.length > 1) p += unsigned(op.length - 1);
    }
    return text;
}

output_messages listing_messages(const std::string& name, FILE* out) {
    output_messages m;
    m.writing = [name, out] { say<msg::listing_created>(out, file_name{name}); };
    m.cannot_open = [name, out] { say<msg::cannot_open_listing>(out, file_name{name}); };
    // error must be an errno value, as strerror turns it into text.
    m.cannot_write = [name, out](int error) { say<msg::write_failed>(out, file_name{name}, std::strerror(error)); };
    return m;
}

int write_listing(const char* name, const uint8_t* code_image, uint16_t L, FILE* out) {
    output_set set;
    // The whole listing is built in memory before the set is committed.
    set.add(name, listing_bytes(code_image, L), listing_messages(name, out));
    return set.commit() ? 1 : 0;
}
