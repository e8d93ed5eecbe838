// The compact program: the postfix list in the form the run loop takes 401
// times per plotted line. Numbers and names are moved out of the steps, each
// arithmetic operator is fused with a number or name pushed just before it,
// and the stack depth is known at every step, so the loop touches no strings
// and needs no bounds checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UOperateur.h"
#include "UPile.h"

// A step below kOpCodeEnd is the operation of that code. The program's own
// steps follow the last operation code, so that adding an operation can never
// collide with them.
enum StepCode : std::uint8_t {
    kPushNumber = kOpCodeEnd,  // operand: index into numbers
    kPushName,                 // operand: index into names
    kStopTooFewOperands,       // the operation here would lack an operand
    // An arithmetic operator whose right operand is a number or a name, fused
    // with the push of that operand; operand: the index of the number or name.
    kAddNumber,
    kSubNumber,
    kMulNumber,
    kDivNumber,
    kAddName,
    kSubName,
    kMulName,
    kDivName,
    kPowerSmall,  // "^" of a whole number from 1 to 64; operand: the power
    // The push of a name fused with the number step right after it; operand:
    // the name's index in its high 16 bits, the number's index (or the power)
    // in its low 16.
    kNameAddNumber,
    kNameSubNumber,
    kNameMulNumber,
    kNameDivNumber,
    kNamePowerSmall,
    kStepCodeEnd,
};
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
};

// The program of a postfix list. An operator or function token whose code is
// not an operation (0, or past the catalogue) is no operation and makes no
// step; brackets and separators make none either.
TProgram BuildProgram(const TPile& postfix);

// The values a run left: `depth` of them, bottom first, at `values`.
struct RunEnd {
    std::int32_t error;  // 0, or the error code that stopped the run
    std::int32_t depth;
    const long double* values;
};

// Runs the program. `names[i]` points at the value of program name i, or is
// null when the name is missing. `stack` is working storage of at least
// maxDepth + 2 entries; the values left stand in it. Floating-point faults
// leave as exceptions.
RunEnd RunProgram(const TProgram& program, const long double* const* names, long double* stack);
