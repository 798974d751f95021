#include "dbg/batch/batch_cases.h"

// toml++ compiled into this file alone, reporting errors without exceptions.
// Its own checks are off: toml++ 3.3 asserts on some malformed headers
// ("[[= 1") that its parser then refuses anyway, and a case file must be
// refused, not end the program. NDEBUG would make those checks assumptions
// the optimiser relies on, so it is off while toml++ is read.
#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(expr) static_cast<void>(0)
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

#include "base/cp866.h"
#include "base/printable_name.h"
#include "dbg/batch/batch_address.h"
#include "dbg/machine/program_file.h"

namespace {

constexpr uint64_t kCaseFileMax = 4u << 20;

// toml++ 3.3 must not see a character of U+00A1-U+0499 (Cyrillic among
// them) where it tests for a blank: that test reaches a point it marks
// unreachable. So every character of U+0080-U+FFFF goes to toml++ moved up
// by kShift, where the test holds, and comes back down in every string taken
// from it. A character at kShift or above cannot be told apart and is refused.
constexpr char32_t kShift = 0xF0000;

// text for toml++; false with the line of a character it cannot carry.
bool shifted_for_toml(std::string_view text, std::string& out, int& line) {
    out.clear();
    out.reserve(text.size() * 2);
    line = 1;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t ch = cp866::decode_utf8(text, i);
        const std::string_view bytes = text.substr(start, i - start);
        if (bytes == "\n") ++line;
        // Only a character in its one right form moves; anything else goes as
        // it is, for toml++ to refuse.
        const bool canonical = cp866::encode_utf8(ch) == bytes;
        if (canonical && ch >= kShift) return false;
        const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
        if (canonical && ch >= 0x80 && ch <= 0xFFFF && !surrogate) out += cp866::encode_utf8(ch + kShift);
        else out += bytes;
    }
    return true;
}

// A string from toml++ with its characters moved back.
std::string unshifted(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t start = i;
        const char32_t ch = cp866::decode_utf8(s, i);
        if (ch >= kShift + 0x80 && ch <= kShift + 0xFFFF) out += cp866::encode_utf8(ch - kShift);
        else out += s.substr(start, i - start);
    }
    return out;
}

int line_of(const toml::node& n) { return static_cast<int>(n.source().begin.line); }

bool fail(CaseFileError& error, int line, std::string message) {
    error = {line, std::move(message)};
    return false;
}

// Common keys of the file's top and of a case.
struct Shared {
    std::optional<CpuModel> model;
    std::optional<bool> cpm;
    std::optional<uint64_t> max_instructions;
};

// exact, cpm or max taken into s; failed with error for a wrong value; not_mine for another key.
enum class Took : uint8_t { taken, not_mine, failed };

Took take_shared(std::string_view key, const toml::node& n, Shared& s, CaseFileError& error) {
    if (key == "exact" || key == "cpm") {
        const auto* b = n.as_boolean();
        if (!b) {
            fail(error, line_of(n), std::string(key) + ": нужно true или false");
            return Took::failed;
        }
        if (key == "exact") s.model = b->get() ? CpuModel::exact : CpuModel::kit;
        else s.cpm = b->get();
        return Took::taken;
    }
    if (key == "max") {
        const auto* i = n.as_integer();
        if (!i || i->get() < 0) {
            fail(error, line_of(n), "max: нужно целое число команд от 0 (0 - без предела)");
            return Took::failed;
        }
        s.max_instructions = static_cast<uint64_t>(i->get());
        return Took::taken;
    }
    return Took::not_mine;
}

bool string_value(std::string_view key, const toml::node& n, std::string& out, CaseFileError& error) {
    const auto* s = n.as_string();
    if (!s) return fail(error, line_of(n), std::string(key) + ": нужна строка в кавычках");
    out = unshifted(s->get());
    return true;
}

// An array of strings, each given to take with its line.
template <class Take>
bool string_list(std::string_view key, const toml::node& n, CaseFileError& error, Take take) {
    const auto* a = n.as_array();
    if (!a) return fail(error, line_of(n), std::string(key) + ": нужен список строк [\"...\", \"...\"]");
    for (const toml::node& item : *a) {
        const auto* s = item.as_string();
        if (!s) return fail(error, line_of(item), std::string(key) + ": нужен список строк [\"...\", \"...\"]");
        std::string message;
        if (!take(unshifted(s->get()), message)) return fail(error, line_of(item), message);
    }
    return true;
}

bool parse_case(const toml::table& t, int index, const Shared& top, BatchCase& c, CaseFileError& error) {
    c.line = static_cast<int>(t.source().begin.line);
    c.name = "№ " + std::to_string(index);
    Shared own;
    for (const auto& [key, node] : t) {
        const std::string_view k = key.str();
        const Took took = take_shared(k, node, own, error);
        if (took == Took::failed) return false;
        if (took == Took::taken) continue;
        if (k == "name") {
            if (!string_value(k, node, c.name, error)) return false;
        } else if (k == "pc") {
            if (!string_value(k, node, c.pc.emplace(), error)) return false;
            if (c.pc->empty()) return fail(error, line_of(node), "pc: пустой адрес");
        } else if (k == "input") {
            if (!string_value(k, node, c.input.emplace(), error)) return false;
        } else if (k == "set") {
            if (!string_list(k, node, error, [&](std::string_view v, std::string& m) {
                    return parse_setting("set", v, c.registers, c.memory, m);
                }))
                return false;
        } else if (k == "break") {
            if (!string_list(k, node, error, [&](std::string_view v, std::string& m) {
                    if (v.empty()) m = "break: пустой адрес";
                    if (c.breakpoints.size() >= kMaxBatchBreakpoints)
                        m = "break: не более " + std::to_string(kMaxBatchBreakpoints) + " точек останова";
                    if (!m.empty()) return false;
                    c.breakpoints.emplace_back(v);
                    return true;
                }))
                return false;
        } else if (k == "expect") {
            if (!string_list(k, node, error, [&](std::string_view v, std::string& m) {
                    return parse_expectation("expect", v, c.expects.emplace_back(), m);
                }))
                return false;
        } else {
            return fail(error, static_cast<int>(key.source().begin.line),
                        "неизвестный ключ " + quoted_text(unshifted(k)) +
                            " в [[case]]: нужны name, set, input, max, pc, break, expect, exact, cpm");
        }
    }
    c.model = own.model ? own.model : top.model;
    c.cpm = own.cpm ? own.cpm : top.cpm;
    c.max_instructions = own.max_instructions ? own.max_instructions : top.max_instructions;
    return true;
}

}  // namespace

bool parse_case_file(std::string_view text, std::vector<BatchCase>& cases, CaseFileError& error) {
    cases.clear();
    std::string shifted;
    int line = 0;
    if (!shifted_for_toml(text, shifted, line))
        return fail(error, line, "символ из области U+F0000 и выше: такие в файле случаев не пишутся");
    toml::parse_result parsed = toml::parse(shifted);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        return fail(error, static_cast<int>(e.source().begin.line),
                    "ошибка TOML: " + printable_name(unshifted(e.description())));
    }
    const toml::table& top = parsed.table();
    Shared shared;
    const toml::array* list = nullptr;
    for (const auto& [key, node] : top) {
        const std::string_view k = key.str();
        const Took took = take_shared(k, node, shared, error);
        if (took == Took::failed) return false;
        if (took == Took::taken) continue;
        if (k == "case" && node.is_array_of_tables()) {
            list = node.as_array();
            continue;
        }
        return fail(error, static_cast<int>(key.source().begin.line),
                    "неизвестный ключ " + quoted_text(unshifted(k)) + ": нужны [[case]], exact, max, cpm");
    }
    if (!list || list->empty()) return fail(error, 0, "нет ни одного случая [[case]]");
    int index = 0;
    for (const toml::node& n : *list) {
        if (!parse_case(*n.as_table(), ++index, shared, cases.emplace_back(), error)) return false;
    }
    return true;
}

bool read_case_file(const std::string& path, std::vector<BatchCase>& cases, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    const std::string shown = printable_name(path);
    if (!read_whole_file(path, kCaseFileMax, bytes, why)) {
        error = "--cases: " + shown + ": " + why;
        return false;
    }
    CaseFileError e;
    if (!parse_case_file(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), cases, e)) {
        error = shown + (e.line > 0 ? ": строка " + std::to_string(e.line) : std::string()) + ": " + e.message;
        return false;
    }
    return true;
}

BatchOptions case_options(const BatchOptions& options, const BatchCase& c) {
    BatchOptions o = options;
    if (c.model) o.model = *c.model;
    if (c.cpm) o.cpm = *c.cpm;
    if (c.max_instructions) o.max_instructions = c.max_instructions;
    if (c.pc) o.pc = c.pc;
    if (c.input) o.input = {InputKind::text, *c.input};
    o.registers.insert(o.registers.end(), c.registers.begin(), c.registers.end());
    o.memory.insert(o.memory.end(), c.memory.begin(), c.memory.end());
    o.breakpoints.insert(o.breakpoints.end(), c.breakpoints.begin(), c.breakpoints.end());
    o.expects.insert(o.expects.end(), c.expects.begin(), c.expects.end());
    return o;
}
