// The CP/M console of a batch run. 0005h holds C3 00 FE (JMP FE00h: programs
// read the top of their memory at 0006h); the runner stops there and calls
// cpm_console_call instead of running it. Function C = 2 writes E, C = 9 the
// bytes from DE up to the first '$'; C = 0 is the warm boot; any other does
// nothing. A jump to 0000h is the warm boot too.
#pragma once

#include <cstdint>

#include "dbg/machine/console_output.h"
#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

constexpr uint16_t kCpmWarmBoot = 0x0000;
constexpr uint16_t kCpmEntry = 0x0005;
constexpr uint16_t kCpmMemoryTop = 0xFE00;
constexpr uint32_t kCpmReturnStates = 10;  // counted as the RET it ends with

void cpm_console_install(EmulatedMemory& m);

// The word that a RET of the model turns into 0000h: a top-level RET of a
// .com program ends the run as the warm boot (the kit's RET adds 3).
uint16_t cpm_exit_word(CpuModel model);

enum class CpmCall : uint8_t { returned, warm_boot };

// The call at PC = 0005h. Unless it is the warm boot (which leaves the
// machine as it is), writes the function's bytes to out and returns as the
// model's RET does: PC from the stack (plus 3 in the kit's model), the RET's
// states added, last_opcode = C9h, F without stray bits.
CpmCall cpm_console_call(MachineState& s, EmulatedMemory& m, CpuModel model, ConsoleOutput& out);
