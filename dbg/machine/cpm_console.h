// The CP/M console of a run. 0005h holds C3 00 FE (JMP FE00h: programs read
// the top of their memory at 0006h); the runner stops there and calls
// cpm_console_call instead of running it. A jump to 0000h is the warm boot.
//
// Functions (C): 0 the warm boot; 1 reads a character into A and echoes it
// (1Ah once the input is over); 2 writes E; 6 with E = FFh gives a waiting
// character or 0, with E = FEh FFh when one waits or 0, and otherwise writes
// E; 9 writes the bytes from DE up to the first '$'; 10 reads a line into the
// buffer at DE (DE+0 its size, DE+1 the count written back, the characters
// after; the line end is not stored, CR LF is echoed; characters past the
// size stay for the next read; the end of the input ends the line); 11 gives
// FFh when a character waits, else 0. Any other function returns A = 0 and
// is reported as not served.
#pragma once

#include <cstdint>

#include "dbg/machine/console_input.h"
#include "dbg/machine/console_output.h"
#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

constexpr uint16_t kCpmWarmBoot = 0x0000;
constexpr uint16_t kCpmEntry = 0x0005;
constexpr uint16_t kCpmMemoryTop = 0xFE00;
constexpr uint32_t kCpmReturnStates = 10;  // counted as the RET it ends with
constexpr uint8_t kCpmEndOfInput = 0x1A;   // what function 1 reads after the end

void cpm_console_install(EmulatedMemory& m);

// The word that a RET of the model turns into 0000h: a top-level RET of a
// .com program ends the run as the warm boot (the kit's RET adds 3).
uint16_t cpm_exit_word(CpuModel model);

enum class CpmCall : uint8_t {
    returned,  // served
    unserved,  // a function the console does not know: A = 0
    warm_boot,
};

// The call at PC = 0005h. Unless it is the warm boot (which leaves the
// machine as it is), does the function with in and out and returns as the
// model's RET does: PC from the stack (plus 3 in the kit's model), the RET's
// states added, last_opcode = C9h, F without stray bits.
CpmCall cpm_console_call(MachineState& s, EmulatedMemory& m, CpuModel model, ConsoleOutput& out, ConsoleInput& in);
