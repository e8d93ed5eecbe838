// What `tessaly --analyse` reports of the curves over an x range: each
// curve's roots, minima, maxima, y-axis crossing and intersections with the
// other curves, and its area where it is finite, without a toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "GraphSampler.h"
#include "GraphScale.h"

struct AnalysedPoint {
    std::size_t line = 0;  // from 0
    std::string kind;      // "root", "minimum", "maximum", "y-axis", "intersection M" (M from 1)
    long double x = 0;
    long double y = 0;
};

struct AnalysedArea {
    std::size_t line = 0;
    long double value = 0;
};

struct CurveAnalysis {
    std::vector<AnalysedPoint> points;  // by line, then x
    std::vector<AnalysedArea> areas;    // by line: the curves whose area over the range is finite
    std::vector<SampledCurve> curves;   // as sampled, for their errors and faults
};

// The curves of `lines` over the range's x (its y sets what a pixel row is,
// for telling a jump from a root), sampled at 1600 columns.
// The curves read `names` (SheetNames.h), when given.
CurveAnalysis AnalyseCurves(const std::vector<std::string>& lines, const GraphRange& range,
                            const SharedSheetNames& names = nullptr);
