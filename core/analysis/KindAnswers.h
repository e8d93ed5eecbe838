// What each kind of curve answers in the graph view: its value where the
// pointer traces it and its own points (roots, extrema, axis crossings).
// Each kind has a file of its own; this is the one place that picks it.
#pragma once

#include <optional>
#include <vector>

#include "GraphCurves.h"
#include "GraphPoints.h"
#include "GraphScale.h"

// The value the trace shows at `at` (for a function of x, its y at x), in
// 80 bits; none where the curve has none there.
std::optional<long double> TraceCurve(const Curve& curve, long double at);

// Adds the curve's own points to `points`, in the order its kind finds them.
void AddPointsOfCurve(const SampledCurve& curve, const GraphMapping& mapping,
                      std::vector<PointOfInterest>& points);

// A function of x's answers, and its derivative's (FunctionAnswers.cpp).
std::optional<long double> TraceFunctionOfX(const Curve& curve, long double x);
void AddPointsOfFunction(const SampledCurve& curve, const GraphMapping& mapping,
                         std::vector<PointOfInterest>& points);
