// The one run core: every way a program runs (a step, the trace, the
// full-speed run, step over, run to a line, until return, the real-time run,
// the batch run) is this loop with its own rules. The processor model and
// the pace are required; the stop rules are data, off unless set. It runs
// the machine from PC and says why it stopped in one StopReason.
//
//   RunRules rules(CpuModel::exact, RunPace::full_speed);
//   rules.breakpoints = &model.breakpoint_map();
//   rules.line = 0x0120;
//   RunOutcome r = run_core(state, memory, rules, RunHooks{});
//
// After every instruction the rules are asked in this order; the first that
// holds ends the run after that instruction:
//   stayed         PC did not change (HLT, an unassigned opcode of the kit's
//                  model, a jump, call or return to itself);
//   line_reached   PC is the line run to;
//   returned       PC is the call's return address with SP back where it
//                  stood, or SP has risen above the watched value;
//   breakpoint     PC is on a breakpoint or a stop point;
//   program_ended  PC is an end point, or the service said so;
//   outside        PC is an address that was neither loaded nor written
//                  since the run began (a byte counts as written once it
//                  differs from what it held then);
//   limit          the instruction limit is reached;
//   key            the key test says a key waits (asked about every 2 ms).
// The instruction at the starting PC always runs, whatever the rules say
// of its address. Before an instruction at the service address (not the
// first, unless the service says at_start), the service runs in its place
// and counts as one instruction; one that waits ends the run before it
// (input_wanted), one that ends the program ends it (program_ended).
//
// Further rules go in as data the same way: a rule that stops on arriving
// somewhere becomes a mark of the full-speed engine (checked only when PC
// reaches a marked address, so it costs the fast path nothing), a rule on
// the instruction count becomes the length of a slice.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "emu/breakpoint_map.h"
#include "emu/cpu_model.h"
#include "emu/machine_state.h"
#include "emu/memory.h"

enum class StopReason : uint8_t {
    stepped,        // the single step asked for was made
    stayed,         // PC did not change: HLT, an unassigned opcode, a jump to itself
    breakpoint,     // PC is on a breakpoint
    key,            // a key waits
    line_reached,   // PC reached the address run to
    returned,       // the call stepped over, or the current subroutine, returned
    limit,          // the instruction limit was reached
    program_ended,  // an end point or the service ended the program (the CP/M warm boot)
    outside,        // PC reached an address neither loaded nor written since the start
    input_wanted,   // the service waits for input not yet given; PC stays at its address
};

// How the instructions run: in the full-speed engine (no hook between
// instructions), or one at a time through the executor with the hooks.
enum class RunPace : uint8_t { full_speed, each_instruction };

// The step over's stop: PC at the instruction after the call with SP not
// below where it stood before the call (a deeper call returning to the same
// place goes on).
struct CallReturn {
    uint16_t address;
    uint16_t sp;
};

// served: the program goes on; ended: the program is over; waiting: the
// service cannot be done yet (it waits for input) and changed nothing.
enum class ServiceResult : uint8_t { served, ended, waiting };

// A borrowed callable; it must outlive the run.
template <class Signature>
class Borrowed;

template <class R, class... A>
class Borrowed<R(A...)> {
public:
    template <class F>
    Borrowed(const F& f)  // NOLINT: converts from any callable
        : object_(&f), call_([](const void* o, A... a) -> R { return (*static_cast<const F*>(o))(a...); }) {}
    R operator()(A... a) const { return call_(object_, a...); }

private:
    const void* object_;
    R (*call_)(const void*, A...);
};

using KeyTest = Borrowed<bool()>;
// Runs in place of the instruction at the service address: it does what
// the call there does (the machine state and memory are the run's) and says
// whether the program goes on.
using ServiceCall = Borrowed<ServiceResult(MachineState&, EmulatedMemory&)>;
// Before each instruction of the one-at-a-time pace (a service included).
using BeforeInstruction = Borrowed<void()>;
// After each instruction of the one-at-a-time pace (a service included,
// unless it ended the program), once the rules have been asked (stopping:
// one of them ends the run); true stops the run for a key when nothing
// else does.
using AfterStep = Borrowed<bool(bool stopping)>;

struct RunService {
    uint16_t address;
    ServiceCall call;
    bool at_start = false;  // also in place of the first instruction, when the run starts at the address
};

struct RunRules {
    RunRules(CpuModel model_, RunPace pace_) : model(model_), pace(pace_) {}

    CpuModel model;
    RunPace pace;
    const BreakpointMap* breakpoints = nullptr;  // the debugger's, kept in step with its list
    std::vector<uint16_t> stop_points;           // the batch's --break: stop as breakpoints do
    std::optional<uint16_t> line;
    std::optional<CallReturn> call_return;
    std::optional<uint16_t> return_above_sp;  // one-at-a-time pace only
    std::vector<uint16_t> end_points;
    std::optional<uint64_t> max_instructions;  // 0: stops before the first instruction
    std::optional<RunService> service;
    const BreakpointMap* loaded = nullptr;  // the outside rule: the addresses loaded
};

struct RunHooks {
    const KeyTest* key_waiting = nullptr;
    const BeforeInstruction* before = nullptr;  // one-at-a-time pace only
    const AfterStep* after = nullptr;           // one-at-a-time pace only
};

struct RunOutcome {
    uint64_t instructions;  // executed (services included)
    uint64_t cycles;        // states added, not cut at 32 bits unlike s.cycle_count
    StopReason reason;
};

RunOutcome run_core(MachineState& s, EmulatedMemory& m, const RunRules& rules, const RunHooks& hooks);

// Why PC stayed: the instruction at PC is the one that did not move it.
enum class StayKind : uint8_t { halt, unassigned, self_jump };
StayKind stay_kind(const MachineState& s, const EmulatedMemory& m, CpuModel model);
