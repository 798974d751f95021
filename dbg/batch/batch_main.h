// mrdb --batch [OPTIONS] FILE: loads FILE, runs it at full speed without a
// screen, prints the final state on standard output and exits. With --cases
// CASES.toml and any number of files, grades each file by the cases (TAP).
#pragma once

// The exit statuses, the first that applies.
constexpr int kBatchExitStopped = 0;      // the run stopped by itself, every expectation met
constexpr int kBatchExitFailed = 1;       // an error: options, files, a case file
constexpr int kBatchExitForced = 2;       // the limit or the outside rule ended a run
constexpr int kBatchExitExpectation = 3;  // an expectation failed

// argv holds the arguments after --batch. Messages go to standard error;
// after an error nothing is written to standard output.
int batch_main(int argc, const char* const* argv);
