/*
 * Turns the arguments after --batch into a BatchOptions in one pass from left to right. An
 * argument is tried as a file name, then as a switch that only sets a field, then as an option
 * with a value, which goes on to apply_valued. The first error stops the pass with a message and
 * can leave the options partly filled, so use them only after a true result. Addresses other than
 * that of --load stay text here, while numbers, bytes and register values are checked at once.
 * Rules that join several options wait until all arguments are read.
 */
#include "dbg/batch/batch_options.h"

#include "base/printable_name.h"
#include "dbg/batch/batch_address.h"

namespace {

// Accepts digits only, so an empty text, a sign or a space is refused. value is written only on
// success.
bool parse_decimal(std::string_view text, uint64_t& value) {
    if (text.empty()) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const unsigned d = static_cast<unsigned>(c - '0');
        // Tested before the multiplication, because v * 10 + d would wrap silently. With v =
        // 1844674407370955161 the digit 5 still fits and gives the maximum, 18446744073709551615;
        // for the digit 6 the bound drops to 1844674407370955160 and the text is refused.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

std::string range_text(uint32_t limit) { return limit == 0xFF ? "от 0 до FFh" : "от 0 до FFFFh"; }

// The options that take a value.
enum class Valued : uint8_t { load, pc, sp, set, brk, max, dump, input, input_text, expect, cases };

struct ValuedName {
    const char* name;
    Valued kind;
};

constexpr ValuedName kValued[] = {
    {"--load", Valued::load},     {"--pc", Valued::pc},       {"--sp", Valued::sp},
    {"--set", Valued::set},       {"--break", Valued::brk},   {"--max", Valued::max},
    {"--dump", Valued::dump},     {"--input", Valued::input}, {"--input-text", Valued::input_text},
    {"--expect", Valued::expect}, {"--cases", Valued::cases},
};

struct SwitchName {
    const char* name;
    bool BatchOptions::*flag;
};

// Each row points at a bool member of BatchOptions, so another plain switch needs just a field and
// a row, with no new branch in the parser.
constexpr SwitchName kSwitches[] = {
    {"--cpm", &BatchOptions::cpm},
    {"--trace", &BatchOptions::trace},
    {"--json", &BatchOptions::json},
    {"--raw-console", &BatchOptions::raw_console},
    {"--compare-models", &BatchOptions::compare_models},
    {"--no-outside", &BatchOptions::no_outside},
};

// An address as written: checked only for being there; names are known later.
bool address_text(std::string_view option, std::string_view text, std::string& out, std::string& error) {
    if (text.empty()) {
        error = std::string(option) + ": пустой адрес";
        return false;
    }
    out = std::string(text);
    return true;
}

bool apply_valued(Valued kind, std::string_view option, std::string_view text, BatchOptions& o, std::string& error) {
    switch (kind) {
    case Valued::load: {
        uint16_t v = 0;
        if (parse_hex_value(text, 0xFFFF, v)) {
            o.load = v;
            return true;
        }
        error = std::string(option) + ": неверный адрес " + quoted_text(text) + ", нужно шестнадцатеричное " +
                range_text(0xFFFF);
        return false;
    }
    // emplace() starts from a fresh string, so a repeated --pc replaces the earlier one.
    case Valued::pc: return address_text(option, text, o.pc.emplace(), error);
    case Valued::sp: return address_text(option, text, o.sp.emplace(), error);
    case Valued::brk:
        // Checked before the entry is added, so the list stops at 64 and the 65th --break is an
        // error.
        if (o.breakpoints.size() >= kMaxBatchBreakpoints) {
            error = std::string(option) + ": не более " + std::to_string(kMaxBatchBreakpoints) + " точек останова";
            return false;
        }
        return address_text(option, text, o.breakpoints.emplace_back(), error);
    case Valued::max: {
        uint64_t n = 0;
        if (!parse_decimal(text, n)) {
            error = std::string(option) + ": неверное число команд " + quoted_text(text) +
                    ", нужно десятичное от 0 до 18446744073709551615";
            return false;
        }
        o.max_instructions = n;
        return true;
    }
    case Valued::set: return parse_setting(option, text, o.registers, o.memory, error);
    case Valued::dump: {
        // Splits at the first colon, and both sides must have text: 100:1FF gives 100 and 1FF,
        // while :1FF, 100: and 100 are refused. The order of the two ends is not checked here,
        // since either may be a name.
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
            error = std::string(option) + ": нужно НАЧАЛО:КОНЕЦ, адреса или имена, а не " + quoted_text(text);
            return false;
        }
        o.dumps.push_back({std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))});
        return true;
    }
    // A value of just - means standard input; a file with that name needs a path such as ./-
    // instead.
    case Valued::input: o.input = {text == "-" ? InputKind::standard : InputKind::file, std::string(text)}; return true;
    case Valued::input_text: o.input = {InputKind::text, std::string(text)}; return true;
    case Valued::expect: return parse_expectation(option, text, o.expects.emplace_back(), error);
    case Valued::cases: o.cases = std::string(text); return true;
    }
    return false;
}

}  // namespace

// The part before the first '=' picks the form: a bracketed name is memory, anything else must be
// a register or port. For [100]=3E,05 the address is kept as the text 100 and the bytes are 3E and
// 05. An entry is added only after the whole value has parsed, so a failure leaves both lists as
// they were.
bool parse_setting(std::string_view option, std::string_view text, std::vector<RegisterSetting>& registers,
                   std::vector<MemorySetting>& memory, std::string& error) {
    const size_t eq = text.find('=');
    const std::string_view name = text.substr(0, eq);
    // Three characters are the shortest bracketed address; [] falls through to the register form
    // and is refused there.
    if (eq != std::string_view::npos && name.size() >= 3 && name.front() == '[' && name.back() == ']') {
        MemorySetting m{std::string(name.substr(1, name.size() - 2)), {}};
        std::string_view list = text.substr(eq + 1);
        for (;;) {
            const size_t comma = list.find(',');
            uint16_t b = 0;
            // Without a comma substr takes the rest, so the last byte goes through the same check
            // as the others.
            if (!parse_hex_value(list.substr(0, comma), 0xFF, b)) {
                error = std::string(option) + ": неверные байты " + quoted_text(text.substr(eq + 1)) + " для " +
                        quoted_text(name) + ", нужны шестнадцатеричные от 0 до FFh через запятую";
                return false;
            }
            m.bytes.push_back(static_cast<uint8_t>(b));
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
        memory.push_back(std::move(m));
        return true;
    }
    SetTarget target;
    // The missing '=' is tested first, and target has no value until parse_set_target returns
    // true.
    if (eq == std::string_view::npos || !parse_set_target(name, target)) {
        error = std::string(option) +
                ": нужно ИМЯ=ЗНАЧЕНИЕ, где ИМЯ - A B C D E H L F SP PC P80 P81 P83, или [АДРЕС]=БАЙТЫ, а не " +
                quoted_text(text);
        return false;
    }
    // The limit depends on the target: 1FF is too large for A but fits SP.
    const uint32_t limit = set_target_limit(target);
    uint16_t v = 0;
    if (!parse_hex_value(text.substr(eq + 1), limit, v)) {
        error = std::string(option) + ": неверное значение " + quoted_text(text.substr(eq + 1)) + " для " +
                printable_name(name) + ", нужно шестнадцатеричное " + range_text(limit);
        return false;
    }
    registers.push_back({target, v});
    return true;
}

std::optional<uint64_t> effective_limit(std::optional<uint64_t> max_given) {
    // An empty argument means the default, while an empty result means no limit, so the two must
    // not be mixed up.
    if (!max_given) return kDefaultMaxInstructions;
    if (*max_given == 0) return std::nullopt;
    return max_given;
}

bool parse_batch_options(int argc, const char* const* argv, BatchOptions& o, std::string& error) {
    o = BatchOptions{};
    bool options_end = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone - and an empty argument count as file names, as does everything after --.
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            o.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        // Sets an enum rather than a bool, so it cannot be a row of kSwitches.
        if (arg == "--exact") {
            o.model = CpuModel::exact;
            continue;
        }
        const SwitchName* on = nullptr;
        // The whole argument is compared, so --cpm=1 is not taken as a switch; it goes on to the
        // lookup below and is reported as unknown.
        for (const SwitchName& s : kSwitches)
            if (arg == s.name) on = &s;
        if (on) {
            o.*(on->flag) = true;
            continue;
        }
        // Only the first '=' separates: --set=A=05 gives the name --set and the value A=05.
        const size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const ValuedName* found = nullptr;
        for (const ValuedName& v : kValued)
            if (name == v.name) found = &v;
        if (!found) {
            error = "неизвестный параметр " + quoted_text(arg);
            return false;
        }
        std::string_view value;
        if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            // Takes the next argument whatever it looks like: --input - works, and in --pc --cpm
            // the word --cpm becomes the address. Advancing i keeps the loop from reading the
            // value again as an argument.
            value = argv[++i];
        } else {
            error = "у параметра " + std::string(name) + " нет значения";
            return false;
        }
        if (!apply_valued(found->kind, name, value, o, error)) return false;
    }
    // Checked after the loop because --cases may follow the file names.
    if (o.files.empty()) {
        error = o.cases ? "не названы файлы программ для проверки" : "не назван файл программы";
        return false;
    }
    if (!o.cases && o.files.size() > 1) {
        error = "лишний аргумент " + quoted_text(o.files[1]) + ": файл программы уже назван";
        return false;
    }
    if (o.cases && o.compare_models) {
        error = "--compare-models и --cases вместе не работают: сравнение идет для одной программы";
        return false;
    }
    return true;
}
