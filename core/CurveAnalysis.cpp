/*
 * Samples the given lines' curves once on a fixed virtual drawing, then searches those shared
 * samples for single-curve points and for meetings of each pair, and works out the area under each
 * curve. A curve with an error stays in the result but gives no points or area. Points are
 * gathered curve by curve and put in order only at the end.
 */
#include "CurveAnalysis.h"

#include <algorithm>

#include "CurveArea.h"
#include "CurveRoots.h"
#include "GraphCurves.h"

namespace {
// The searches measure in these pixels: over x from -20 to 20 a column is 40 / 1600 = 0.025 wide,
// the width above which a stretch of zeros is no root.
constexpr int kColumns = 1600;
constexpr int kRows = 1000;

void AddPointsOfOne(const SampledCurve& curve, const GraphMapping& mapping,
                    std::vector<AnalysedPoint>& points) {
    for (const CurvePoint& root : FindRoots(curve, mapping))
        points.push_back({curve.line, "root", root.x, root.y});
    for (const Extremum& e : FindExtrema(curve, mapping))
        points.push_back({curve.line, e.maximum ? "maximum" : "minimum", e.point.x, e.point.y});
    if (const std::optional<CurvePoint> axis = YAxisPoint(curve.curve, mapping.Range()))
        points.push_back({curve.line, "y-axis", axis->x, axis->y});
}

// Each meeting is listed under both curves, each with its own value.
void AddIntersections(const SampledCurve& a, const SampledCurve& b, const GraphMapping& mapping,
                      const SampleGrid& grid, std::vector<AnalysedPoint>& points) {
    // Compiled once for all the meetings; p.y is a's value, used for b only where b has none.
    CurveFunction second(b.curve);
    for (const CurvePoint& p : FindIntersections(a, b, mapping, grid)) {
        points.push_back({a.line, "intersection " + std::to_string(b.line + 1), p.x, p.y});
        points.push_back({b.line, "intersection " + std::to_string(a.line + 1), p.x,
                          second.At(p.x).value_or(p.y)});
    }
}
}  // namespace

CurveAnalysis AnalyseCurves(const std::vector<std::string>& lines, const GraphRange& range) {
    CurveAnalysis analysis;
    const GraphMapping mapping(range, kColumns, kRows);
    const SampleGrid grid = mapping.Grid(kColumns);
    analysis.curves = SampleCurves(CurveSet(lines).Curves(), mapping, grid);
    for (std::size_t i = 0; i < analysis.curves.size(); ++i) {
        const SampledCurve& curve = analysis.curves[i];
        if (curve.error) continue;
        AddPointsOfOne(curve, mapping, analysis.points);
        // Starting after i meets each pair once, as AddIntersections already lists both sides.
        for (std::size_t j = i + 1; j < analysis.curves.size(); ++j)
            if (!analysis.curves[j].error)
                AddIntersections(curve, analysis.curves[j], mapping, grid, analysis.points);
        const Area area = AreaUnder(curve.curve, range.xMin, range.xMax);
        if (area.value) analysis.areas.push_back({curve.line, *area.value});
    }
    // Intersections put points under later lines early, hence the sort; being stable, it keeps a
    // root before a y-axis point at the same x.
    std::stable_sort(analysis.points.begin(), analysis.points.end(),
                     [](const AnalysedPoint& a, const AnalysedPoint& b) {
                         return a.line != b.line ? a.line < b.line : a.x < b.x;
                     });
    return analysis;
}
