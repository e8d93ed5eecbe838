// Where a curve is 0 in the drawing's x range, found from its samples and
// narrowed to neighbouring 80-bit values: a sign change along an unbroken
// piece (never across a pole, a jump, a fault or a gap), or a value that
// is exactly 0. A stretch of zeros wider than a pixel column is a plateau,
// not a root; a narrow one (a value 0 only through underflow) is one root,
// at the x of least magnitude in it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "GraphCurves.h"
#include "GraphSampler.h"
#include "GraphScale.h"
#include "UExpressions.h"

// A curve compiled once, for the many values a search asks for.
class CurveFunction {
public:
    explicit CurveFunction(const Curve& curve);

    // Whether the curve compiled; a curve that did not has no values.
    bool Compiled() const { return compiled_; }
    // The engine error that leaves the curve without any value (its
    // compile error, or one met at every x, such as an unknown name), or 0.
    std::int32_t EngineError() const { return engineError_; }
    // The value at x, or none where the curve has none (a domain error, a
    // floating-point fault).
    std::optional<long double> At(long double x);
    // The exact derivative at x (Derivative.h), or none where the curve has
    // no value or is not differentiable.
    std::optional<long double> SlopeAt(long double x);
    // The first floating-point fault met at an x asked for, and that x.
    const std::optional<Fault>& FirstFault() const { return fault_; }
    long double FirstFaultX() const { return faultX_; }

private:
    TExpression expression_;
    std::int32_t slot_ = 0;
    bool compiled_ = false;
    std::int32_t engineError_ = 0;
    std::optional<Fault> fault_;
    long double faultX_ = 0;
};

struct CurvePoint {
    long double x = 0;
    long double y = 0;
};

// The roots of the sampled curve within the mapping's x range, left to
// right. A narrowed bracket whose ends still differ by more than a pixel
// row is a jump the samples did not show, not a root.
std::vector<CurvePoint> FindRoots(const SampledCurve& sampled, const GraphMapping& mapping);

struct Extremum {
    CurvePoint point;
    bool maximum = false;  // else a minimum
};

// The local minima and maxima of the sampled curve within the mapping's x
// range, left to right: where its exact derivative changes sign along an
// unbroken piece (- to +: a minimum), narrowed to neighbouring values like
// a root, or, where the derivative has no value (abs(x) at 0), where its
// sign changes across that point alone. A flat stretch wider than a pixel
// column gives none.
std::vector<Extremum> FindExtrema(const SampledCurve& sampled, const GraphMapping& mapping);

// Where two curves meet within the mapping's x range, left to right: the
// roots of their difference, each curve evaluated with its own program,
// along the stretches of `grid` where both are drawn unbroken. Each point's
// y is the first curve's value there.
std::vector<CurvePoint> FindIntersections(const SampledCurve& a, const SampledCurve& b,
                                          const GraphMapping& mapping, const SampleGrid& grid);

// Where the curve crosses the y axis, when x = 0 is in the range and the
// curve has a value there.
std::optional<CurvePoint> YAxisPoint(const Curve& curve, const GraphRange& range);
