/*
 * Runs every case of a case file against every listed program and prints one report, TAP or JSON,
 * when all runs are over. grade_by_cases loads each program once, lets grade_case build and run a
 * job per case on one shared machine memory, and collects the outcomes by program. The exit status
 * is folded together with worst along the way, while tap_text or grades_json builds the output
 * from the collected outcomes. A program that fails to load still gets an outcome for each case,
 * so the numbering stays complete.
 */
#include "dbg/batch/batch_grade.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "base/printable_name.h"
#include "dbg/batch/batch_cases.h"
#include "dbg/batch/batch_job.h"
#include "dbg/batch/batch_main.h"
#include "dbg/batch/batch_memory.h"
#include "dbg/batch/batch_report.h"
#include "dbg/machine/console_input.h"

namespace {

constexpr size_t kConsoleShownMax = 300;  // characters of console text in a diagnostic

// When ran is false, reason says why and run holds only its initial values, so readers must test
// ran before using the run's stop or state.
struct CaseOutcome {
    std::string name;
    bool ran = false;
    std::string reason;  // why it did not run
    JobRun run{};
    std::string console;
    bool console_truncated = false;
    bool ok = false;
    int status = 0;
};

struct ProgramOutcome {
    std::string file;
    std::vector<CaseOutcome> cases;
};

// what keeps the spelling the user wrote, hence the comparison without case. It matters only for
// forced stops, where grade_case asks whether the stop was wanted.
bool stop_expected(const JobRun& run) {
    for (const ExpectResult& e : run.expects)
        if (same_ignoring_ascii_case(e.what, "stop") && e.ok) return true;
    return false;
}

// Builds the job from the options combined with the case, runs it and judges it. memory may hold
// the remains of an earlier case, since run_batch_job clears it first.
CaseOutcome grade_case(const BatchProgram& program, const BatchOptions& options, const BatchCase& c,
                       const std::string& input, EmulatedMemory& memory) {
    CaseOutcome out;
    out.name = c.name;
    const BatchOptions o = case_options(options, c);
    BatchJob job;
    if (!make_batch_job(o, program, job, out.reason)) {
        // Said as the case file's key ("expect: ..."), not as the option.
        if (out.reason.rfind("--", 0) == 0) out.reason.erase(0, 2);
        out.status = kBatchExitExpectation;
        return out;
    }
    job.trace = false;
    // The case's own text still needs conversion to console bytes; the shared input was already
    // converted by read_console_input and must not be converted again.
    job.input = c.input ? console_input_bytes(*c.input) : input;
    BatchOutput kept(nullptr, ConsoleShown::kept);
    out.run = run_batch_job(program, job, memory, kept);
    out.ran = true;
    out.console = kept.console();
    out.console_truncated = kept.console_truncated();
    out.status = job_status(out.run);
    // A run cut off at the limit is ok only if its expectations hold and one of them is
    // stop=limit. job_status does not look for that expectation, so such a case is ok and still
    // has status 2.
    out.ok = out.run.expectations_met && (!stop_is_forced(out.run.outcome.stop) || stop_expected(out.run));
    return out;
}

std::string diagnostic(const std::string& text) { return "#   " + text + "\n"; }

// Every line goes through diagnostic, whose leading '#' keeps it from being read as a test result.
// A case that never ran has only its reason to show.
std::string case_diagnostics(const CaseOutcome& c) {
    if (!c.ran) return diagnostic(printable_name(c.reason));
    std::string out;
    for (const ExpectResult& e : c.run.expects)
        if (!e.ok) out += diagnostic(expectation_failure_text(e));
    const BatchOutcome& r = c.run.outcome;
    if (r.stop == BatchStop::limit)
        out += diagnostic("остановка limit: программа не остановилась сама за " + std::to_string(r.instructions) +
                          " команд");
    if (r.stop == BatchStop::outside) {
        char pc[8];
        std::snprintf(pc, sizeof pc, "%04Xh", c.run.state.PC);
        out += diagnostic(std::string("остановка outside: PC = ") + pc + " вне загруженной программы");
    }
    if (!r.bdos_unserved.empty())
        out += diagnostic("функции BDOS, которых консоль не выполняет: " + bdos_numbers_text(r.bdos_unserved));
    std::string shown = console_expect_text(c.console);
    if (shown.size() > kConsoleShownMax) {
        // cut is a byte offset, so it may fall inside a UTF-8 character. Bytes of the form
        // 10xxxxxx continue a character, and cut moves back past them: if a two-byte letter starts
        // at 299, byte 300 is a continuation and the text is cut at 299.
        size_t cut = kConsoleShownMax;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    out += diagnostic("консоль: \"" + printable_name(shown) + "\"");
    return out;
}

// A test's description in TAP: a '#' there would start a directive ("# TODO",
// "# SKIP") that makes a harness count a failure as a pass, and a submission
// names its own file; so '#' is written "\#" and a backslash "\\".
std::string tap_description(std::string_view text) {
    std::string out;
    for (char c : printable_name(text)) {
        if (c == '#' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string tap_text(const std::vector<ProgramOutcome>& programs, size_t total) {
    std::string out = "1.." + std::to_string(total) + "\n";
    size_t n = 0;
    for (const ProgramOutcome& p : programs) {
        for (const CaseOutcome& c : p.cases) {
            out += (c.ok ? "ok " : "not ok ") + std::to_string(++n) + " - " + tap_description(p.file + ": " + c.name) +
                   "\n";
            if (!c.ok) out += case_diagnostics(c);
        }
    }
    for (const ProgramOutcome& p : programs) {
        size_t passed = 0;
        for (const CaseOutcome& c : p.cases) passed += c.ok;
        out += "# " + printable_name(p.file) + ": пройдено " + std::to_string(passed) + " из " +
               std::to_string(p.cases.size()) + "\n";
    }
    return out;
}

nlohmann::ordered_json grades_json(const std::vector<ProgramOutcome>& programs) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ProgramOutcome& p : programs) {
        nlohmann::ordered_json cases = nlohmann::ordered_json::array();
        for (const CaseOutcome& c : p.cases) {
            nlohmann::ordered_json one;
            one["name"] = c.name;
            one["ok"] = c.ok;
            // Without a run there is no stop to name, so the key stays present with a JSON null.
            one["stop"] = c.ran ? nlohmann::ordered_json(batch_stop_name(c.run.outcome.stop)) : nullptr;
            one["expect"] = expect_json(c.run.expects);
            if (!c.ran) one["error"] = c.reason;
            if (c.ran) {
                one["instructions"] = c.run.outcome.instructions;
                one["console"] = c.console;
                one["console_truncated"] = c.console_truncated;
                one["bdos_unserved"] = c.run.outcome.bdos_unserved;
            }
            cases.push_back(std::move(one));
        }
        list.push_back({{"file", p.file}, {"cases", std::move(cases)}});
    }
    return {{"programs", std::move(list)}};
}

// The first status that applies: 1, 3, 2, 0.
int worst(int a, int b) {
    // The status numbers are not in order of gravity, so they are ranked first: worst(2, 3) is 3,
    // but worst(3, 1) is 1.
    const auto rank = [](int s) { return s == kBatchExitFailed ? 3 : s == kBatchExitExpectation ? 2 : s ? 1 : 0; };
    return rank(a) >= rank(b) ? a : b;
}

}  // namespace

// options.cases must be set, as it is dereferenced without a test; batch_main calls this only
// then.
int grade_by_cases(const BatchOptions& options, const std::string& input) {
    std::vector<BatchCase> cases;
    std::string error;
    if (!read_case_file(*options.cases, cases, error)) {
        std::fprintf(stderr, "mrdb: %s\n", error.c_str());
        return kBatchExitFailed;
    }
    OwnedMemory owned;
    if (owned.memory.unavailable) {
        std::fprintf(stderr, "mrdb: нет памяти для моделируемой машины\n");
        return kBatchExitFailed;
    }
    std::vector<ProgramOutcome> programs;
    int status = kBatchExitStopped;
    for (const std::string& file : options.files) {
        ProgramOutcome& p = programs.emplace_back();
        p.file = file;
        BatchProgram program;
        std::string why;
        // A failed load does not leave the loop: why is copied into each case's outcome, which
        // keeps the count at cases times programs.
        const bool loaded = load_batch_program(file, options.load, program, why);
        for (const BatchCase& c : cases) {
            CaseOutcome outcome;
            if (loaded) {
                outcome = grade_case(program, options, c, input, owned.memory);
            } else {
                outcome.name = c.name;
                outcome.reason = why;
                outcome.status = kBatchExitFailed;
            }
            status = worst(status, outcome.status);
            p.cases.push_back(std::move(outcome));
        }
    }
    // Static because stdout goes on using the buffer after this function returns, up to the flush
    // at exit.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const std::string text =
        options.json ? json_line(grades_json(programs)) : tap_text(programs, cases.size() * programs.size());
    // With full buffering a write error may appear only at the flush, so both results are tested.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "mrdb: ошибка записи в стандартный вывод\n");
        return kBatchExitFailed;
    }
    return status;
}
