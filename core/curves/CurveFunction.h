// One curve compiled once, for the many values a search, an area or a table
// asks for: its value and its exact derivative at any x.
#pragma once

#include <cstdint>
#include <optional>

#include "Fault.h"
#include "GraphCurves.h"
#include "UExpressions.h"

// One value of a compiled curve's derivative: its slope at x, or the
// engine's code (kErrFirstDomainError where the curve is not
// differentiable), or the fault that stopped the value.
struct SlopeSample {
    std::optional<long double> slope;
    std::int32_t code = 0;
    std::optional<Fault> fault;
};
SlopeSample SlopeSampleAt(TExpression& expression, std::int32_t slot, long double x);

class CurveFunction {
public:
    explicit CurveFunction(const Curve& curve);

    // Whether the curve compiled; a curve that did not has no values.
    bool Compiled() const { return compiled_; }
    // The engine error that leaves the curve without any value (its
    // compile error, or one met at every x, such as an unknown name), or 0.
    std::int32_t EngineError() const { return engineError_; }
    // The value at x, or none where the curve has none (a domain error, a
    // floating-point fault). A derivative curve's value is its slope.
    std::optional<long double> At(long double x);
    // The exact derivative at x (Derivative.h), or none where the curve has
    // no value or is not differentiable. A derivative curve has none: the
    // engine differentiates once.
    std::optional<long double> SlopeAt(long double x);
    // The first floating-point fault met at an x asked for, and that x.
    const std::optional<Fault>& FirstFault() const { return fault_; }
    long double FirstFaultX() const { return faultX_; }

private:
    std::optional<long double> Value(long double x);
    std::optional<long double> Slope(long double x);
    void Note(const std::optional<Fault>& fault, std::int32_t code, long double x);

    TExpression expression_;
    std::int32_t slot_ = 0;
    bool compiled_ = false;
    bool derivative_ = false;
    std::int32_t engineError_ = 0;
    std::optional<Fault> fault_;
    long double faultX_ = 0;
};
