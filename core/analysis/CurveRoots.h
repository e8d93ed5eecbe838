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

#include "CurveFunction.h"
#include "GraphCurves.h"
#include "GraphSampler.h"
#include "GraphScale.h"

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
