/*
 * Sends each request to the functions of the curve's kind; both kinds here share those for a
 * function of x.
 */
#include "KindAnswers.h"

std::optional<long double> TraceCurve(const Curve& curve, long double at) {
    switch (curve.relation.kind) {
        case CurveKind::FunctionOfX:
        case CurveKind::SlopeOfX: return TraceFunctionOfX(curve, at);
    }
    // A kind without a case has no value.
    return std::nullopt;
}

void AddPointsOfCurve(const SampledCurve& curve, const GraphMapping& mapping,
                      std::vector<PointOfInterest>& points) {
    switch (curve.curve.relation.kind) {
        case CurveKind::FunctionOfX:
        case CurveKind::SlopeOfX: return AddPointsOfFunction(curve, mapping, points);
    }
}
