/*
 * Entry to the batch mode: parses the options, reads the console input once, then either grades
 * programs by a case file or runs one program. Both ways share the converted input, and the result
 * is the process's exit status. In a single run standard output carries the console and the final
 * report, while errors and notes go to standard error.
 */
#include "dbg/batch/batch_main.h"

#include <cstdio>
#include <string>

#include "dbg/batch/batch_compare.h"
#include "dbg/batch/batch_grade.h"
#include "dbg/batch/batch_input.h"
#include "dbg/batch/batch_job.h"
#include "dbg/batch/batch_memory.h"
#include "dbg/batch/batch_options.h"
#include "dbg/batch/batch_report.h"

namespace {

int usage_error(const std::string& message) {
    std::fprintf(stderr, "mrdb: %s\nСправка: mrdb --help\n", message.c_str());
    return kBatchExitFailed;
}

int file_error(const std::string& message) {
    std::fprintf(stderr, "mrdb: %s\n", message.c_str());
    return kBatchExitFailed;
}

// The notes of a run on standard error: the functions not served, once, and
// one line for each expectation that failed.
void report_to_stderr(const JobRun& run) {
    if (!run.outcome.bdos_unserved.empty())
        std::fprintf(stderr, "mrdb: программа вызывала функции BDOS, которых консоль не выполняет: %s\n",
                     bdos_numbers_text(run.outcome.bdos_unserved).c_str());
    for (const ExpectResult& e : run.expects)
        if (!e.ok) std::fprintf(stderr, "%s\n", expectation_failure_text(e).c_str());
}

// Uses only the first file. Loading, resolving and allocating all come before the first output, so
// a failure there leaves standard output empty.
int run_one(const BatchOptions& options, const std::string& input) {
    BatchProgram program;
    std::string error;
    if (!load_batch_program(options.files[0], options.load, program, error)) return file_error(error);
    if (!program.warning.empty()) std::fprintf(stderr, "mrdb: %s\n", program.warning.c_str());
    BatchJob job;
    if (!make_batch_job(options, program, job, error)) return usage_error(error);
    job.input = input;

    OwnedMemory owned;
    if (owned.memory.unavailable) return file_error("нет памяти для моделируемой машины");

    // Static because stdout keeps the buffer after the return. It is set before anything is
    // written, as setvbuf requires.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    // JSON takes precedence over raw console: the text is then kept for the document, so that
    // standard output holds nothing but JSON.
    const ConsoleShown shown = options.json          ? ConsoleShown::kept
                               : options.raw_console ? ConsoleShown::raw
                                                     : ConsoleShown::text;
    BatchOutput out(stdout, shown);
    const JobRun run = run_batch_job(program, job, owned.memory, out);
    std::optional<ModelComparison> comparison;
    // Done after the main run and before the report, which places the comparison inside the JSON
    // document or after the final text.
    if (options.compare_models) comparison = compare_models(program, job);
    if (options.json) {
        nlohmann::ordered_json doc = batch_final_json(run, job, owned.memory, out);
        if (comparison) doc["compare"] = comparison_json(*comparison);
        out.report(json_line(doc));
    } else {
        out.report(batch_final_text(run.state, run.outcome, job.dumps, owned.memory));
        if (comparison) out.report(comparison_text(*comparison));
    }
    // Flushed before the notes, so that the whole report is out ahead of them. If the write fails,
    // the notes are skipped and the failure decides the status, whatever the run gave.
    if (!out.flush()) return file_error("ошибка записи в стандартный вывод");
    report_to_stderr(run);
    return job_status(run);
}

}  // namespace

int batch_main(int argc, const char* const* argv) {
    BatchOptions options;
    std::string error;
    if (!parse_batch_options(argc, argv, options, error)) return usage_error(error);
    std::string input;
    if (!read_console_input(options.input, input, error)) return file_error(error);
    if (options.cases) return grade_by_cases(options, input);
    return run_one(options, input);
}
