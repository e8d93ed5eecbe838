// The points a graph answers questions with: each shown curve's roots,
// minima and maxima, its y-axis crossing and its meetings with the other
// shown curves, found within the drawing's x range; and the one a pointer
// is near, for the view to snap to.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "GraphCurves.h"
#include "GraphSampler.h"
#include "GraphScale.h"

enum class PointKind { Root, Minimum, Maximum, YAxis, Intersection };

struct PointOfInterest {
    CurveId curve = 0;
    std::size_t line = 0;  // the curve's line in the memo
    PointKind kind = PointKind::Root;
    CurveId other = 0;          // an intersection's other curve
    std::size_t otherLine = 0;  // and its line
    long double x = 0;
    long double y = 0;  // the curve's own value at x
};

// The points of the curves (those without an error), curve by curve (work
// stops between two when `stopped` says so, keeping what was found): its
// roots, then its extrema (a derivative curve has none), its y-axis point,
// then its meetings with each later curve, listed under both curves.
std::vector<PointOfInterest> FindPointsOfInterest(const std::vector<SampledCurve>& curves,
                                                  const GraphMapping& mapping,
                                                  const SampleGrid& grid,
                                                  const WorkStopped& stopped = {});

// The point nearest the pixel (px, py) within `radius` pixels, or none.
std::optional<std::size_t> NearestPoint(const std::vector<PointOfInterest>& points,
                                        const GraphMapping& mapping, double px, double py,
                                        double radius);
