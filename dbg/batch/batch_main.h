// mrdb --batch [OPTIONS] FILE: loads FILE, runs it at full speed without a
// screen, prints the final state on standard output and exits.
#pragma once

constexpr int kBatchExitStopped = 0;  // HLT, a jump to itself, stuck, warm boot, breakpoint
constexpr int kBatchExitFailed = 1;   // a usage error or a file that cannot be read
constexpr int kBatchExitLimit = 2;    // --max ended the run

// argv holds the arguments after --batch. Messages go to standard error,
// and then nothing is written to standard output.
int batch_main(int argc, const char* const* argv);
