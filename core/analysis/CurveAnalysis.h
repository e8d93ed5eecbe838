// What `tessaly --analyse` reports of the curves over an x range: each
// curve's roots, minima, maxima, y-axis crossing and intersections with the
// other curves, each with what is proven of it, the stretches where the
// curve is 0 all along or that could not be decided, and its area or why
// it has none, without a toolkit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GraphSampler.h"
#include "GraphScale.h"
#include "ProvenPoints.h"

struct AnalysedPoint {
    std::size_t line = 0;  // from 0
    std::string kind;      // "root", "minimum", "maximum", "y-axis", "intersection M" (M from 1)
    long double x = 0;
    long double y = 0;
    Proof proof;  // of x for a root, an extremum or a crossing; of y for the y-axis point
};

struct AnalysedStretch {
    std::size_t line = 0;
    Stretch stretch;  // 0 all along, or undecided and why
};

struct AnalysedArea {
    std::size_t line = 0;
    std::optional<long double> value;  // none: refused, for `reason` from `problemX` on
    const char* reason = "";           // a word: "pole", "jump", "gap", "no-convergence"
    std::string problem;               // the sentence
    long double problemX = 0;
    Proof proof;  // of the value
};

struct CurveAnalysis {
    std::vector<AnalysedPoint> points;       // by line, then x
    std::vector<AnalysedStretch> stretches;  // by line, then low
    std::vector<AnalysedArea> areas;         // by line: every curve without an error
    std::vector<SampledCurve> curves;        // as sampled, for their errors and faults
};

// Above this many pairs of curves, crossings are not proven (they stay as
// the pixels find them): the work grows as the square of the curves.
inline constexpr std::size_t kMostProvenPairs = 120;

// The curves of `lines` over the range's x (its y sets what a pixel row is,
// for telling a jump from a root), sampled at 1600 columns.
// The curves read `names` (SheetNames.h), when given.
CurveAnalysis AnalyseCurves(const std::vector<std::string>& lines, const GraphRange& range,
                            const SharedSheetNames& names = nullptr);
