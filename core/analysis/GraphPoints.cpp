/*
 * Gathers the points of the drawn curves into one flat list and picks from it by pixel distance.
 * Each curve without an error first adds its own points through AddPointsOfCurve, then its
 * meetings with the curves after it. NearestPoint returns an index into that list, so the index
 * holds only while the list is unchanged.
 */
#include "GraphPoints.h"

#include <cmath>

#include "CurveFunction.h"
#include "CurveKinds.h"
#include "CurveRoots.h"
#include "KindAnswers.h"

namespace {
bool Meets(const SampledCurve& curve) {
    return !curve.error && HasAnswer(curve.curve.relation.kind, CurveAnswer::Intersections);
}

void AddIntersections(const SampledCurve& a, const SampledCurve& b, const GraphMapping& mapping,
                      const SampleGrid& grid, std::vector<PointOfInterest>& points) {
    // FindIntersections gives the first curve's y, so the second is evaluated again for its own
    // entry, falling back to that y where it has no value.
    CurveFunction second(b.curve);
    for (const CurvePoint& p : FindIntersections(a, b, mapping, grid)) {
        points.push_back(
            {a.curve.id, a.line, PointKind::Intersection, b.curve.id, b.line, p.x, p.y});
        points.push_back({b.curve.id, b.line, PointKind::Intersection, a.curve.id, a.line, p.x,
                          second.At(p.x).value_or(p.y)});
    }
}
}  // namespace

std::vector<PointOfInterest> FindPointsOfInterest(const std::vector<SampledCurve>& curves,
                                                  const GraphMapping& mapping,
                                                  const SampleGrid& grid,
                                                  const WorkStopped& stopped) {
    std::vector<PointOfInterest> points;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (curves[i].error) continue;
        if (stopped && stopped()) break;
        AddPointsOfCurve(curves[i], mapping, points);
        if (!Meets(curves[i])) continue;
        // Starting at i + 1 takes each pair once: three curves give 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < curves.size(); ++j)
            if (Meets(curves[j])) AddIntersections(curves[i], curves[j], mapping, grid, points);
    }
    return points;
}

std::optional<std::size_t> NearestPoint(const std::vector<PointOfInterest>& points,
                                        const GraphMapping& mapping, double px, double py,
                                        double radius) {
    std::optional<std::size_t> nearest;
    double best = radius;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double distance =
            std::hypot(mapping.ToPixelX(points[i].x) - px, mapping.ToPixelY(points[i].y) - py);
        // A point exactly at the radius counts, and a tie goes to the later one: radius 5 with
        // distances 5, 3, 3 gives index 2.
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}
