#include "dbg/batch/batch_options.h"
#include "base/ascii_case.h"
#include "base/hex_digits.h"
#include "base/printable_name.h"

namespace {

struct TargetName {
    const char* name;
    SetTarget target;
};

constexpr TargetName kTargets[] = {
    {"A", SetTarget::A},     {"B", SetTarget::B},   {"C", SetTarget::C},     {"D", SetTarget::D},
    {"E", SetTarget::E},     {"H", SetTarget::H},   {"L", SetTarget::L},     {"F", SetTarget::F},
    {"SP", SetTarget::SP},   {"PC", SetTarget::PC}, {"P80", SetTarget::P80}, {"P81", SetTarget::P81},
    {"P83", SetTarget::P83},
};

bool parse_decimal(std::string_view text, uint64_t& value) {
    if (text.empty()) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const unsigned d = static_cast<unsigned>(c - '0');
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

std::string quoted(std::string_view s) { return "«" + printable_name(s) + "»"; }

std::string range_text(uint32_t limit) { return limit == 0xFF ? "от 0 до FFh" : "от 0 до FFFFh"; }

// The options that take a value.
enum class Valued : uint8_t { load, pc, sp, set, brk, max, dump };

struct ValuedName {
    const char* name;
    Valued kind;
};

constexpr ValuedName kValued[] = {
    {"--load", Valued::load}, {"--pc", Valued::pc},   {"--sp", Valued::sp},     {"--set", Valued::set},
    {"--break", Valued::brk}, {"--max", Valued::max}, {"--dump", Valued::dump},
};

bool address_value(std::string_view option, std::string_view text, uint16_t& v, std::string& error) {
    if (parse_hex_value(text, 0xFFFF, v)) return true;
    error =
        std::string(option) + ": неверный адрес " + quoted(text) + ", нужно шестнадцатеричное " + range_text(0xFFFF);
    return false;
}

bool apply_valued(Valued kind, std::string_view option, std::string_view text, BatchOptions& o, std::string& error) {
    uint16_t v = 0;
    switch (kind) {
    case Valued::load:
        if (!address_value(option, text, v, error)) return false;
        o.load = v;
        return true;
    case Valued::pc:
        if (!address_value(option, text, v, error)) return false;
        o.pc = v;
        return true;
    case Valued::sp:
        if (!address_value(option, text, v, error)) return false;
        o.sp = v;
        return true;
    case Valued::brk:
        if (!address_value(option, text, v, error)) return false;
        if (o.breakpoints.size() >= kMaxBatchBreakpoints) {
            error = std::string(option) + ": не более " + std::to_string(kMaxBatchBreakpoints) + " точек останова";
            return false;
        }
        o.breakpoints.push_back(v);
        return true;
    case Valued::max: {
        uint64_t n = 0;
        if (!parse_decimal(text, n)) {
            error = std::string(option) + ": неверное число команд " + quoted(text) +
                    ", нужно десятичное от 0 до 18446744073709551615";
            return false;
        }
        o.max_instructions = n;
        return true;
    }
    case Valued::set: {
        const size_t eq = text.find('=');
        SetTarget target;
        if (eq == std::string_view::npos || !parse_set_target(text.substr(0, eq), target)) {
            error = std::string(option) + ": нужно ИМЯ=ЗНАЧЕНИЕ, где ИМЯ - A B C D E H L F SP PC P80 P81 P83, а не " +
                    quoted(text);
            return false;
        }
        const uint32_t limit = set_target_limit(target);
        if (!parse_hex_value(text.substr(eq + 1), limit, v)) {
            error = std::string(option) + ": неверное значение " + quoted(text.substr(eq + 1)) + " для " +
                    printable_name(text.substr(0, eq)) + ", нужно шестнадцатеричное " + range_text(limit);
            return false;
        }
        o.sets.push_back({target, v});
        return true;
    }
    case Valued::dump: {
        const size_t colon = text.find(':');
        uint16_t start = 0, end = 0;
        if (colon == std::string_view::npos || !parse_hex_value(text.substr(0, colon), 0xFFFF, start) ||
            !parse_hex_value(text.substr(colon + 1), 0xFFFF, end)) {
            error = std::string(option) + ": нужно НАЧАЛО:КОНЕЦ, шестнадцатеричные адреса " + range_text(0xFFFF) +
                    ", а не " + quoted(text);
            return false;
        }
        if (start > end) {
            error = std::string(option) + ": начало " + quoted(text.substr(0, colon)) + " больше конца " +
                    quoted(text.substr(colon + 1));
            return false;
        }
        o.dumps.push_back({start, end});
        return true;
    }
    }
    return false;
}

}  // namespace

bool parse_hex_value(std::string_view text, uint32_t limit, uint16_t& value) {
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) text.remove_suffix(1);
    const std::optional<uint32_t> v = parse_hex_digits(text, limit);
    if (!v) return false;
    value = static_cast<uint16_t>(*v);
    return true;
}

bool parse_set_target(std::string_view name, SetTarget& target) {
    for (const TargetName& t : kTargets) {
        const std::string_view n = t.name;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size(); ++i) same = same && ascii_upper(name[i]) == n[i];
        if (same) {
            target = t.target;
            return true;
        }
    }
    return false;
}

uint32_t set_target_limit(SetTarget target) {
    return target == SetTarget::SP || target == SetTarget::PC ? 0xFFFF : 0xFF;
}

bool parse_batch_options(int argc, const char* const* argv, BatchOptions& o, std::string& error) {
    o = BatchOptions{};
    bool have_file = false, options_end = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            if (have_file) {
                error = "лишний аргумент " + quoted(arg) + ": файл программы уже назван";
                return false;
            }
            o.file = std::string(arg);
            have_file = true;
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--exact") {
            o.model = CpuModel::exact;
            continue;
        }
        if (arg == "--cpm") {
            o.cpm = true;
            continue;
        }
        if (arg == "--trace") {
            o.trace = true;
            continue;
        }
        if (arg == "--json") {
            o.json = true;
            continue;
        }
        const size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const ValuedName* found = nullptr;
        for (const ValuedName& v : kValued)
            if (name == v.name) found = &v;
        if (!found) {
            error = "неизвестный параметр " + quoted(arg);
            return false;
        }
        std::string_view value;
        if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = "у параметра " + std::string(name) + " нет значения";
            return false;
        }
        if (!apply_valued(found->kind, name, value, o, error)) return false;
    }
    if (!have_file) {
        error = "не назван файл программы";
        return false;
    }
    return true;
}
