// The compact program: the postfix list in the form the run loop takes 401
// times per plotted line. Numbers and names are moved out of the steps, each
// arithmetic operator is fused with a number or name pushed just before it,
// and the stack depth is known at every step, so the loop touches no strings
// and needs no bounds checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "UOperateur.h"
#include "UPile.h"

// A step below kOpCodeEnd is the operation of that code, on the values at
// the top of the stack (its contract is the operation's rule, in
// program_run.cpp). The program's own steps follow the last operation code,
// so that adding an operation can never collide with them. Each has its
// effect beside it: `top` is the topmost value, `a` the operand, N the
// numbers, X the names' values; a packed operand holds a name's index in its
// high 16 bits (a >> 16) and a number's index, or a power, in its low 16
// (a & 0xFFFF). A missing name stops the run with kErrUnknownName.
// ORDER STEP
// clang-format off
enum StepCode : std::uint8_t {
    kPushNumber = kOpCodeEnd,  // push N[a]
    kPushName,                 // push X[a]
    kStopTooFewOperands,       // stop with kErrTooFewOperands: the next operation lacks an operand
    kAddNumber,                // top := top + N[a]
    kSubNumber,                // top := top - N[a]
    kMulNumber,                // top := top * N[a]
    kDivNumber,                // top := top / N[a]   (N[a] is never 0: "/0" keeps kDivide and its guard)
    kAddName,                  // top := top + X[a]
    kSubName,                  // top := top - X[a]
    kMulName,                  // top := top * X[a]
    kDivName,                  // top := top / X[a]   (X[a] = 0: pop, stop with kErrDivisionByZero)
    kPowerSmall,               // top := top ^ a, a whole from 1 to 3: 0 for a top of 0, else by squaring
    kNameAddNumber,            // push X[a >> 16] + N[a & 0xFFFF]
    kNameSubNumber,            // push X[a >> 16] - N[a & 0xFFFF]
    kNameMulNumber,            // push X[a >> 16] * N[a & 0xFFFF]
    kNameDivNumber,            // push X[a >> 16] / N[a & 0xFFFF]   (never 0, as for kDivNumber)
    kNamePowerSmall,           // push X[a >> 16] ^ (a & 0xFFFF), as kPowerSmall
    kStepCodeEnd,
};
// clang-format on
static_assert(kStepCodeEnd <= 256, "step codes are bytes");

struct TProgram {
    struct Step {
        std::uint8_t op;
        std::int32_t operand;
    };
    std::vector<Step> steps;
    std::vector<long double> numbers;
    std::vector<std::string> names;  // each name once, in order of first use
    std::int32_t maxDepth = 0;       // the most values the stack ever holds
    // Whether every fault of a run raises an x87 fault flag (every step one
    // that generated code covers, every number finite), so that a run may
    // check its results once at its end; and whether that spares anything
    // (some step checks its result).
    bool faultsRaiseFlags = false;
};

// The postfix tokens a step was made from: the operation it applies (for a
// push, the token pushed) and the name it reads, or -1 when it reads none.
struct StepOrigin {
    std::int32_t operation = -1;
    std::int32_t name = -1;
};

// The program of a postfix list. An operator or function token whose code is
// not an operation (0, or past the catalogue) is no operation and makes no
// step; brackets and separators make none either. With `origins`, each
// step's origin is appended to it.
TProgram BuildProgram(const TPile& postfix, std::vector<StepOrigin>* origins = nullptr);

// The entries of working storage a run of the program needs.
inline std::size_t StackSize(const TProgram& program) {
    return static_cast<std::size_t>(program.maxDepth) + 2;
}

// The values a run left: `depth` of them, bottom first, at `values`.
struct RunEnd {
    std::int32_t error;  // 0, or the error code that stopped the run
    std::int32_t depth;
    const long double* values;
};

// Runs the program. `names[i]` points at the value of program name i, or is
// null when the name is missing. `stack` is working storage of at least
// StackSize entries; the values left stand in it. Floating-point faults
// leave as exceptions. With `step`, the index of the step being run is kept
// there: where the run stopped, or where a fault left it (steps.size() when
// it ran them all).
RunEnd RunProgram(const TProgram& program, const long double* const* names, long double* stack,
                  std::size_t* step = nullptr);

// The same run for its result alone: the bottom value, or 0 when the run
// failed (`error` says why) or left none. The values are not written out,
// and the result comes back in a register: a value just stored as 80 bits
// and loaded again costs a stall of its own, longer than a short program.
long double RunProgramForResult(const TProgram& program, const long double* const* names,
                                long double* stack, std::int32_t& error);
