/*
 * Places the legend's box in a corner of the drawing and finds the corner where it hides least.
 * ChooseLegendCorner builds each candidate with LegendBoxAt, counts the boxes to avoid that it
 * overlaps, and uses CoveredLength to add up the visible curve strokes beneath it. All of this is
 * in pixels, through the same mapping for curves and boxes.
 */
#include "LegendPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Names match exactly, in lower case; anything else, the empty string included, gives no value.
std::optional<LegendPlace> LegendPlaceNamed(std::string_view name) {
    if (name == "auto") return LegendPlace::Auto;
    if (name == "off") return LegendPlace::Off;
    if (name == "ne") return LegendPlace::NorthEast;
    if (name == "nw") return LegendPlace::NorthWest;
    if (name == "se") return LegendPlace::SouthEast;
    if (name == "sw") return LegendPlace::SouthWest;
    return std::nullopt;
}

bool PixelBox::Overlaps(const PixelBox& other) const {
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    return left < other.left + other.width && other.left < left + width &&
           top < other.top + other.height && other.top < top + height;
}

PixelBox LegendBoxAt(LegendPlace corner, const GraphMapping& mapping, double width, double height,
                     double margin) {
    // Auto and Off match neither test and so give the north-east box.
    const bool west = corner == LegendPlace::NorthWest || corner == LegendPlace::SouthWest;
    const bool south = corner == LegendPlace::SouthEast || corner == LegendPlace::SouthWest;
    return {west ? margin : mapping.Width() - margin - width,
            south ? mapping.Height() - margin - height : margin, width, height};
}

namespace {
// The length of segment a–b inside the box (Liang–Barsky clipping).
double LengthInside(double ax, double ay, double bx, double by, const PixelBox& box) {
    const double dx = bx - ax, dy = by - ay;
    // The part inside runs from enter to leave, as fractions of the segment. From (0,0) to (10,0),
    // with a box whose left is 5 and which reaches past the end, enter is 0.5, leave stays 1 and
    // the length is 5.
    double enter = 0, leave = 1;
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{ax - box.left, box.left + box.width - ax, ay - box.top,
                                  box.top + box.height - ay};
    for (std::size_t i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside it or not limited by
        // it, and dividing would fail.
        if (p[i] == 0) {
            if (q[i] < 0) return 0;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter >= leave) return 0;
    return (leave - enter) * std::hypot(dx, dy);
}

double CoveredLength(const std::vector<SampledCurve>& curves, const std::set<CurveId>& hidden,
                     const GraphMapping& mapping, const PixelBox& box) {
    double length = 0;
    for (const SampledCurve& curve : curves) {
        if (hidden.count(curve.curve.id) != 0) continue;
        for (const auto& piece : curve.pieces) {
            // Written as i + 1 < size because size - 1 would wrap around on an empty piece.
            // ClampedRow keeps a huge or infinite y from making the length infinite.
            for (std::size_t i = 0; i + 1 < piece.size(); ++i)
                length += LengthInside(mapping.ToPixelX(piece[i].x), mapping.ClampedRow(piece[i].y),
                                       mapping.ToPixelX(piece[i + 1].x),
                                       mapping.ClampedRow(piece[i + 1].y), box);
            // A lone point is a dot of its own.
            if (piece.size() == 1)
                length += LengthInside(mapping.ToPixelX(piece[0].x), mapping.ClampedRow(piece[0].y),
                                       mapping.ToPixelX(piece[0].x) + 1,
                                       mapping.ClampedRow(piece[0].y), box);
        }
    }
    return length;
}
}  // namespace

LegendPlace ChooseLegendCorner(const std::vector<SampledCurve>& curves,
                               const std::set<CurveId>& hidden, const GraphMapping& mapping,
                               double width, double height, double margin,
                               const std::vector<PixelBox>& avoid) {
    LegendPlace best = LegendPlace::NorthEast;
    // Starting from the largest count makes the first corner win its comparison, so best always
    // has a real score behind it.
    std::size_t bestLabels = std::numeric_limits<std::size_t>::max();
    double bestLength = std::numeric_limits<double>::infinity();
    for (const LegendPlace corner : {LegendPlace::NorthEast, LegendPlace::NorthWest,
                                     LegendPlace::SouthEast, LegendPlace::SouthWest}) {
        const PixelBox box = LegendBoxAt(corner, mapping, width, height, margin);
        const auto labels = static_cast<std::size_t>(
            std::count_if(avoid.begin(), avoid.end(),
                          [&](const PixelBox& label) { return label.Overlaps(box); }));
        // Fewer overlapped labels outweigh any curve length, so a corner with more is dropped
        // before the costly measuring. On a full tie the earlier corner stays, north-east first.
        if (labels > bestLabels) continue;
        const double length = CoveredLength(curves, hidden, mapping, box);
        if (labels < bestLabels || length < bestLength) {
            best = corner;
            bestLabels = labels;
            bestLength = length;
        }
    }
    return best;
}
