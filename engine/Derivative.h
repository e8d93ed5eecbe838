// A function and its derivative at once: forward mode over the compiled
// program, each value carried with its derivative with respect to one of
// the program's names, by one rule per operation. The derivative is exact
// to the rounding of each rule, not a difference quotient. Where an
// operation is not differentiable at its operands (abs at 0, int at a whole
// number, max of two equal arguments...), the derivative has no value: a
// gap, never a wrong number.
#pragma once

#include <cstdint>

#include "Program.h"

struct SlopeEnd {
    std::int32_t error = 0;  // the function's own error code; then neither has a value
    bool hasSlope = false;   // whether the derivative has a value
    long double value = 0;   // the function's value, as RunProgram gives it
    long double slope = 0;   // its derivative
    // The sum of the magnitudes of the terms the derivative was made of,
    // the scale of its rounding error: where nothing cancels, |slope|.
    long double magnitude = 0;
};

// Runs the program as RunProgram does (the same value, error and faults),
// carrying the derivative with respect to program name `variable` (-1: a
// name the program does not read, so the derivative is 0). `names` as for
// RunProgram.
SlopeEnd RunWithSlope(const TProgram& program, const long double* const* names,
                      std::int32_t variable);
