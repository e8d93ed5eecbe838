// A function of x's answers: its value at the traced x, its roots, its
// extrema where its kind has them (a derivative has none), and where it
// meets the y axis.
#include "CurveFunction.h"
#include "CurveKinds.h"
#include "CurveRoots.h"
#include "KindAnswers.h"

std::optional<long double> TraceFunctionOfX(const Curve& curve, long double x) {
    return CurveFunction(curve).At(x);
}

void AddPointsOfFunction(const SampledCurve& curve, const GraphMapping& mapping,
                         std::vector<PointOfInterest>& points) {
    const auto add = [&](PointKind kind, const CurvePoint& p) {
        points.push_back({curve.curve.id, curve.line, kind, 0, 0, p.x, p.y});
    };
    for (const CurvePoint& root : FindRoots(curve, mapping)) add(PointKind::Root, root);
    if (HasAnswer(curve.curve.relation.kind, CurveAnswer::Extrema))
        for (const Extremum& e : FindExtrema(curve, mapping))
            add(e.maximum ? PointKind::Maximum : PointKind::Minimum, e.point);
    if (const std::optional<CurvePoint> axis = YAxisPoint(curve.curve, mapping.Range()))
        add(PointKind::YAxis, *axis);
}
