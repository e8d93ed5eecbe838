#include "CurveAnalysis.h"

#include <algorithm>

#include "CurveArea.h"
#include "CurveKinds.h"
#include "GraphCurves.h"
#include "GraphPoints.h"

namespace {
constexpr int kColumns = 1600;
constexpr int kRows = 1000;

std::string KindName(const PointOfInterest& point) {
    switch (point.kind) {
        case PointKind::Root: return "root";
        case PointKind::Minimum: return "minimum";
        case PointKind::Maximum: return "maximum";
        case PointKind::YAxis: return "y-axis";
        case PointKind::Intersection: return "intersection " + std::to_string(point.otherLine + 1);
    }
    return {};
}
}  // namespace

CurveAnalysis AnalyseCurves(const std::vector<std::string>& lines, const GraphRange& range,
                            const SharedSheetNames& names) {
    CurveAnalysis analysis;
    const GraphMapping mapping(range, kColumns, kRows);
    const SampleGrid grid = mapping.Grid(kColumns);
    CurveSet curves(lines);
    curves.SetNames(names);
    analysis.curves = SampleCurves(curves.Curves(), mapping, grid);
    for (const PointOfInterest& p : FindPointsOfInterest(analysis.curves, mapping, grid))
        analysis.points.push_back({p.line, KindName(p), p.x, p.y});
    for (const SampledCurve& curve : analysis.curves) {
        if (curve.error || !HasAnswer(curve.curve.relation.kind, CurveAnswer::Area)) continue;
        const Area area = AreaUnder(curve.curve, range.xMin, range.xMax);
        if (area.value) analysis.areas.push_back({curve.line, *area.value});
    }
    std::stable_sort(analysis.points.begin(), analysis.points.end(),
                     [](const AnalysedPoint& a, const AnalysedPoint& b) {
                         return a.line != b.line ? a.line < b.line : a.x < b.x;
                     });
    return analysis;
}
