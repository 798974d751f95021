/*
 * Turns WHAT=VALUE texts into checks on the end of a run, in three steps that must come in this
 * order. parse_expectation picks the kind from the left side and sets the fields of Expectation
 * which that kind uses, leaving names unresolved. resolve_expectation turns those names into
 * numbers once a program's symbols are known. check_expectation then reads the final state,
 * memory, stop, cycles or console and gives both sides as text with a verdict. Parsing and
 * resolving report a failure by returning false with a message in error.
 */
#include "dbg/batch/batch_expect.h"

#include <cstdio>

#include "base/ascii_case.h"
#include "base/printable_name.h"
#include "dbg/batch/batch_address.h"

namespace {

struct FlagName {
    const char* name;
    uint8_t mask;
};
// Matched without regard to ASCII case after register names and pairs have been tried, so a flag
// name is reached only when parse_set_target has refused the word.
constexpr FlagName kFlags[] = {{"S", flag::S}, {"Z", flag::Z}, {"AC", flag::AC}, {"P", flag::P}, {"CY", flag::C}};
constexpr const char* kPairs[] = {"BC", "DE", "HL"};

// digits is a minimum width padded with zeros: 10 with 2 digits gives 0Ah. The buffer has room for
// the four digits of a 16-bit value, the h and the terminating null; snprintf would cut anything
// longer than seven characters.
std::string hex_text(unsigned value, int digits) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*Xh", digits, value);
    return buf;
}

std::string bytes_text(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) out += (i ? "," : "") + hex_text(bytes[i], 2);
    return out;
}

// Takes digits only, no sign or spaces. Nineteen digits is the longest length that cannot
// overflow: 9999999999999999999 is still below 2^64, while a 20-digit number may not be. Leading
// zeros count towards the length. value is left alone on failure.
bool parse_decimal(std::string_view text, uint64_t& value) {
    if (text.empty() || text.size() > 19) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    value = v;
    return true;
}

// Cuts one item off the front per turn. For "01,02" the first turn parses "01" and drops three
// characters; the second finds no comma, so substr takes the rest, "02", and the list ends.
// Success therefore means at least one byte, which resolve_expectation relies on when it subtracts
// 1 from the size. On failure bytes may hold the items read so far.
bool parse_byte_list(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    for (;;) {
        const size_t comma = text.find(',');
        uint16_t b = 0;
        if (!parse_hex_value(text.substr(0, comma), 0xFF, b)) return false;
        bytes.push_back(static_cast<uint8_t>(b));
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

// The console value of --expect: escapes decoded, CR LF and CR as LF.
bool parse_console_value(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += '\n';
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has nothing
        // to escape and is refused.
        if (++i >= text.size()) return false;
        const char e = text[i];
        if (e == 'n') out += '\n';
        else if (e == 't') out += '\t';
        else if (e == '\\') out += '\\';
        else if (e >= '0' && e <= '3' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7' &&
                 text[i + 2] >= '0' && text[i + 2] <= '7') {
            // Three octal digits make one byte: \101 is 1<<6 | 0<<3 | 1 = 65, the letter A. The
            // first digit is held to 0..3 so that the result fits in eight bits, \377 being 255.
            // All three digits are required, so \0 alone is refused.
            out += static_cast<char>((e - '0') << 6 | (text[i + 1] - '0') << 3 | (text[i + 2] - '0'));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Returns false itself so that a caller can set the message and leave in one statement.
bool fail(std::string& error, std::string_view option, std::string_view text, const std::string& need) {
    error = std::string(option) + ": " + need + ", а не " + quoted_text(text);
    return false;
}

}  // namespace

// Tries each stop's own name, so words and reports cannot drift apart. The scan ends at
// BatchStop::outside: a stop numbered above it would not be recognised here. The match is exact,
// case included.
bool parse_stop_name(std::string_view word, BatchStop& stop) {
    for (unsigned i = 0; i <= static_cast<unsigned>(BatchStop::outside); ++i) {
        if (word == batch_stop_name(static_cast<BatchStop>(i))) {
            stop = static_cast<BatchStop>(i);
            return true;
        }
    }
    return false;
}

// The reverse of parse_console_value: what this prints can be given back as a value. Control bytes
// become three octal digits, 1Bh as \033, and a CR without an LF after it shows as \015. Bytes
// from 80h up pass unchanged, which keeps UTF-8 sequences whole.
std::string console_expect_text(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;  // CR LF reads as \n
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c == 0x7F) {
            out += '\\';
            out += static_cast<char>('0' + (c >> 6));
            out += static_cast<char>('0' + (c >> 3 & 7));
            out += static_cast<char>('0' + (c & 7));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool parse_expectation(std::string_view option, std::string_view text, Expectation& e, std::string& error) {
    e = Expectation{};
    // The split is at the first '=', so a console value may itself contain '='. An '=' in front
    // leaves no WHAT and is refused.
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return fail(error, option, text, "нужно ЧТО=ЗНАЧЕНИЕ (регистр, флаг, порт, [АДРЕС], console, stop, cycles)");
    const std::string_view what = text.substr(0, eq), value = text.substr(eq + 1);
    e.what = std::string(what);
    const auto bad_value = [&](const std::string& need) {
        error = std::string(option) + ": неверное значение " + quoted_text(value) + " для " + quoted_text(what) +
                ", нужно " + need;
        return false;
    };
    uint16_t v = 0;
    if (parse_set_target(what, e.target)) {
        e.kind = ExpectKind::target;
        const uint32_t limit = set_target_limit(e.target);
        if (parse_hex_value(value, limit, v)) {
            e.number = v;
            return true;
        }
        // Only a 16-bit target may be given by name. For a byte register or port, text that is not
        // hexadecimal up to FFh is an error at once; for SP or PC it is kept as a name, and a
        // wrong one is reported later by resolve_expectation.
        if (limit == 0xFF || value.empty()) return bad_value(limit == 0xFF ? "шестнадцатеричное от 0 до FFh" : "адрес");
        e.value_text = std::string(value);  // a name, known once the program's symbols are
        return true;
    }
    for (uint8_t i = 0; i < 3; ++i) {
        if (!same_ignoring_ascii_case(what, kPairs[i])) continue;
        e.kind = ExpectKind::pair;
        e.pair_high = i;
        if (value.empty()) return bad_value("адрес");
        if (parse_hex_value(value, 0xFFFF, v)) e.number = v;
        else e.value_text = std::string(value);
        return true;
    }
    for (const FlagName& f : kFlags) {
        if (!same_ignoring_ascii_case(what, f.name)) continue;
        e.kind = ExpectKind::flag;
        e.flag_mask = f.mask;
        if (value != "0" && value != "1") return bad_value("0 или 1");
        e.number = value == "1";
        return true;
    }
    // Three characters is the shortest form with something between the brackets.
    if (what.size() >= 3 && what.front() == '[' && what.back() == ']') {
        e.kind = ExpectKind::memory;
        const std::string_view inside = what.substr(1, what.size() - 2);
        const size_t colon = inside.find(':');
        e.first_text = std::string(inside.substr(0, colon));
        e.ranged = colon != std::string_view::npos;
        // A single address gets its own text as the end too, so that one emptiness test covers
        // both forms; [100:] and [:100] are refused by it.
        e.last_text = e.ranged ? std::string(inside.substr(colon + 1)) : e.first_text;
        if (e.first_text.empty() || e.last_text.empty())
            return fail(error, option, what, "нужно [АДРЕС] или [АДРЕС:КОНЕЦ]");
        if (!parse_byte_list(value, e.bytes)) return bad_value("список шестнадцатеричных байтов через запятую");
        return true;
    }
    if (same_ignoring_ascii_case(what, "console")) {
        e.kind = ExpectKind::console;
        if (!parse_console_value(value, e.text)) return bad_value("текст, где \\n - конец строки, \\t, \\\\ и \\ooo");
        return true;
    }
    if (same_ignoring_ascii_case(what, "stop")) {
        e.kind = ExpectKind::stop;
        // The parsed stop only proves that the word is known. The word itself is kept, since
        // check_expectation compares names.
        BatchStop stop;
        if (!parse_stop_name(value, stop))
            return bad_value("hlt, self-jump, stuck, breakpoint, limit, warm-boot или outside");
        e.text = std::string(value);
        return true;
    }
    if (same_ignoring_ascii_case(what, "cycles")) {
        e.kind = ExpectKind::cycles;
        if (!parse_decimal(value, e.number)) return bad_value("десятичное число");
        return true;
    }
    return fail(error, option, what,
                "нужно A B C D E H L F SP PC, BC DE HL, S Z AC P CY, P80 P81 P83, [АДРЕС], console, stop или cycles");
}

bool resolve_expectation(std::string_view option, Expectation& e, const SymbolTable& symbols, std::string& error) {
    // value_text is set only for a pair or a 16-bit target whose value was not hexadecimal; other
    // kinds go on to the memory branch or need nothing.
    if (!e.value_text.empty()) {
        uint16_t v = 0;
        if (!resolve_address(option, e.value_text, symbols, v, error)) return false;
        e.number = v;
        return true;
    }
    if (e.kind != ExpectKind::memory) return true;
    if (!resolve_address(option, e.first_text, symbols, e.first, error)) return false;
    if (!e.ranged) {
        // The value's length decides the end: three bytes from 0100h give last = 0102h, because
        // last is inclusive.
        e.last = static_cast<uint16_t>(e.first + e.bytes.size() - 1);
        return true;
    }
    if (!resolve_address(option, e.last_text, symbols, e.last, error)) return false;
    if (e.last < e.first) {
        error =
            std::string(option) + ": начало " + quoted_text(e.first_text) + " больше конца " + quoted_text(e.last_text);
        return false;
    }
    // Counted in 32 bits because the full range 0000h to FFFFh has 65536 bytes, one more than 16
    // bits can hold.
    if (e.bytes.size() != uint32_t{e.last} - e.first + 1u) {
        error = std::string(option) + ": в " + quoted_text(e.what) + " " + std::to_string(e.last - e.first + 1) +
                " байтов, а в значении " + std::to_string(e.bytes.size());
        return false;
    }
    return true;
}

// Needs an expectation that resolve_expectation has accepted; before that, number or first and
// last may still be zero in place of a named value.
ExpectResult check_expectation(const Expectation& e, const RunEnd& end) {
    ExpectResult r{e.what, "", "", false};
    const MachineState& s = end.state;
    switch (e.kind) {
    case ExpectKind::target: {
        const int digits = set_target_limit(e.target) == 0xFF ? 2 : 4;
        const uint16_t got = read_target(s, e.target);
        r = {e.what, hex_text(static_cast<unsigned>(e.number), digits), hex_text(got, digits), got == e.number};
        break;
    }
    case ExpectKind::pair: {
        // Rows follow the order of kPairs, as pair_high is an index into both.
        const uint8_t regs[3][2] = {{s.B, s.C}, {s.D, s.E}, {s.H, s.L}};
        const uint16_t got = pair(regs[e.pair_high][0], regs[e.pair_high][1]);
        r = {e.what, hex_text(static_cast<unsigned>(e.number), 4), hex_text(got, 4), got == e.number};
        break;
    }
    case ExpectKind::flag: {
        const unsigned got = (s.F & e.flag_mask) ? 1 : 0;
        r = {e.what, std::to_string(e.number), std::to_string(got), got == e.number};
        break;
    }
    case ExpectKind::memory: {
        std::vector<uint8_t> got;
        // The counter is wider than an address so that the loop can end when last is FFFFh; a
        // 16-bit one would wrap to 0 and never pass it.
        for (uint32_t a = e.first; a <= e.last; ++a) got.push_back(read_byte(end.memory, static_cast<uint16_t>(a)));
        r = {e.what, bytes_text(e.bytes), bytes_text(got), got == e.bytes};
        break;
    }
    case ExpectKind::console: {
        // Both sides are escaped before comparing, so a CR LF written by the program equals the LF
        // held in e.text, and the verdict agrees with what the report shows.
        const std::string got = console_expect_text(end.console);
        const std::string want = console_expect_text(e.text);
        r = {e.what, want, got, got == want};
        break;
    }
    case ExpectKind::stop: {
        const std::string got = batch_stop_name(end.stop);
        r = {e.what, e.text, got, got == e.text};
        break;
    }
    case ExpectKind::cycles:
        r = {e.what, std::to_string(e.number), std::to_string(end.cycles), end.cycles == e.number};
        break;
    }
    return r;
}

std::string expectation_failure_text(const ExpectResult& r) {
    return printable_name(r.what) + ": ожидалось " + printable_name(r.want) + ", получено " + printable_name(r.got);
}
