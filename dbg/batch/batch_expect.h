// Expectations of a batch run, --expect WHAT=VALUE: what the machine must
// hold when the run ends.
//
//   WHAT      VALUE
//   A..L, F   hexadecimal byte (37h or 37)        SP, PC, BC, DE, HL  a word (an address: a name too)
//   S Z AC P CY  0 or 1                           P80 P81 P83  hexadecimal byte
//   [ADDR]    one byte, or a comma list of bytes from ADDR
//   [ADDR:END]  a comma list of exactly END-ADDR+1 bytes
//   console   the exact console text; \n a line end (CR LF is read as one),
//             \t a tab, \\ a backslash, \ooo any byte
//   stop      a stop word (hlt, self-jump, ...)
//   cycles    a decimal count
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbg/batch/batch_registers.h"
#include "dbg/batch/batch_run.h"
#include "dbg/machine/symbol_file.h"

enum class ExpectKind : uint8_t { target, pair, flag, memory, console, stop, cycles };

struct Expectation {
    std::string what;  // as written, for the report
    ExpectKind kind;
    SetTarget target = SetTarget::A;    // target
    uint8_t pair_high = 0;              // pair: 0 BC, 1 DE, 2 HL
    uint8_t flag_mask = 0;              // flag
    std::string first_text, last_text;  // memory, before resolve_expectation
    uint16_t first = 0, last = 0;       // memory, inclusive
    bool ranged = false;                // memory written as [ADDR:END]
    std::vector<uint8_t> bytes;         // memory
    uint64_t number = 0;                // target, pair, flag, cycles
    std::string value_text;             // a 16-bit value given as a name, before resolve_expectation
    std::string text;                   // console (line ends as LF), stop word
};

struct ExpectResult {
    std::string what, want, got;  // want and got in the form of --expect
    bool ok;
};

// Parses WHAT=VALUE; false with a Russian message naming option.
bool parse_expectation(std::string_view option, std::string_view text, Expectation& e, std::string& error);

// Gives a memory expectation its addresses, and a word given by name its value, from symbols.
bool resolve_expectation(std::string_view option, Expectation& e, const SymbolTable& symbols, std::string& error);

// What a run ended with, as the expectations see it.
struct RunEnd {
    const MachineState& state;
    const EmulatedMemory& memory;
    BatchStop stop;
    uint64_t cycles;
    std::string_view console;  // UTF-8, as the program wrote it
};

ExpectResult check_expectation(const Expectation& e, const RunEnd& end);

// The console text in the form of --expect console=.
std::string console_expect_text(std::string_view utf8);

// A stop word's stop; false for an unknown word.
bool parse_stop_name(std::string_view word, BatchStop& stop);

// "A: ожидалось 37h, получено 36h", made harmless for a terminal.
std::string expectation_failure_text(const ExpectResult& r);
