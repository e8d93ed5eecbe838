/*
 * Measures what a legend would cover in each corner of the drawing and picks the corner where it
 * covers least. ChooseLegendCorner lays out the four boxes, CoveredLengths clips the curves'
 * segments against them, and the tick labels each box overlaps are counted first, with stroke
 * length deciding between equals. Everything is compared in pixels, with y growing downwards. The
 * arrays of four all follow the order of kCorners, so one index means the same corner throughout.
 */
#include "LegendPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// The match is exact, case included: "NE" gives none.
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
    // Strict comparisons: boxes that only share an edge, such as one ending at 10 and one starting
    // there, do not overlap.
    return left < other.left + other.width && other.left < left + width &&
           top < other.top + other.height && other.top < top + height;
}

PixelBox LegendBoxAt(LegendPlace corner, const GraphMapping& mapping, double width, double height,
                     double margin) {
    // Each side is tested by name, so a value that is not a corner, such as Auto, gets the
    // north-east box.
    const bool west = corner == LegendPlace::NorthWest || corner == LegendPlace::SouthWest;
    const bool south = corner == LegendPlace::SouthEast || corner == LegendPlace::SouthWest;
    // In a drawing 800 wide, a box of 120 with a margin of 10 starts at 10 in the west and at 670
    // in the east.
    return {west ? margin : mapping.Width() - margin - width,
            south ? mapping.Height() - margin - height : margin, width, height};
}

namespace {
// The length of segment a–b inside the box (Liang–Barsky clipping).
double LengthInside(double ax, double ay, double bx, double by, const PixelBox& box) {
    const double dx = bx - ax, dy = by - ay;
    // The part inside, as fractions of the way from a to b; each box edge can only narrow it. For
    // (0, 5) to (20, 5) and a box 10 by 10 at left 5, top 0, the left edge gives enter = 5/20, the
    // right edge leave = 15/20, and the length is 0.5 × 20 = 10.
    double enter = 0, leave = 1;
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{ax - box.left, box.left + box.width - ax, ay - box.top,
                                  box.top + box.height - ay};
    for (std::size_t i = 0; i < 4; ++i) {
        // Parallel to this edge, so there is no crossing to divide for: the segment is wholly on
        // one side, and a negative q means the outer one.
        if (p[i] == 0) {
            if (q[i] < 0) return 0;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment runs inwards across this edge, so the crossing is where
        // it enters; otherwise it is where it leaves.
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    // Also met when the segment misses the box, having left past one edge before entering by
    // another.
    if (enter >= leave) return 0;
    return (leave - enter) * std::hypot(dx, dy);
}

using CornerBoxes = std::array<PixelBox, 4>;

// Adds the length of segment a–b inside each box to `lengths`. Most
// segments lie far from every corner: their bounds tell so at once.
void AddLengthsInside(double ax, double ay, double bx, double by, const CornerBoxes& boxes,
                      std::array<double, 4>& lengths) {
    const double left = std::min(ax, bx), right = std::max(ax, bx);
    const double top = std::min(ay, by), bottom = std::max(ay, by);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PixelBox& box = boxes[i];
        // A segment whose bounds merely touch the box goes on to the exact clipping.
        if (right < box.left || left > box.left + box.width || bottom < box.top ||
            top > box.top + box.height)
            continue;
        lengths[i] += LengthInside(ax, ay, bx, by, box);
    }
}

// The spans of columns the boxes cover, two pixels wider, joined where
// they meet: only segments reaching them can lie in a box.
std::vector<std::pair<double, double>> ColumnsOf(const CornerBoxes& boxes) {
    std::vector<std::pair<double, double>> spans;
    for (const PixelBox& box : boxes) spans.emplace_back(box.left - 2, box.left + box.width + 2);
    // Sorted by left end, so each span need only be compared with the last one joined.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> joined;
    for (const auto& span : spans) {
        // Boxes in the same half of the drawing share their columns. Left unjoined, their equal
        // spans would each send the same segments to every box, counting them twice. The larger
        // end is kept because a span may lie within the one before.
        if (!joined.empty() && span.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    }
    return joined;
}

// The stroke length of the shown curves inside each box, each point mapped
// to pixels once. A piece's points go left to right, so only those about
// the boxes' columns are read: the segments elsewhere add nothing.
std::array<double, 4> CoveredLengths(const std::vector<SampledCurve>& curves,
                                     const std::set<CurveId>& hidden, const GraphMapping& mapping,
                                     const CornerBoxes& boxes) {
    std::array<double, 4> lengths{};
    const DrawingPixels pixels(mapping);
    const std::vector<std::pair<double, double>> columns = ColumnsOf(boxes);
    for (const SampledCurve& curve : curves) {
        if (hidden.count(curve.curve.id) != 0) continue;
        for (const auto& piece : curve.pieces) {
            if (piece.empty()) continue;
            if (piece.size() == 1) {  // a lone point is a dot of its own
                // Given a width of one pixel, since a segment of no length would add nothing
                // however many dots a box covered.
                const double ax = pixels.X(piece[0].x), ay = pixels.ClampedRow(piece[0].y);
                AddLengthsInside(ax, ay, ax + 1, ay, boxes, lengths);
                continue;
            }
            for (const auto& span : columns) {
                const auto before = [&](const GraphPoint& p) { return pixels.X(p.x) < span.first; };
                const auto within = [&](const GraphPoint& p) {
                    return pixels.X(p.x) <= span.second;
                };
                // Binary searches, valid only while the pixel x values never decrease along a
                // piece. They find the first point at or after the span's start, then the first
                // one past its end.
                const auto first = std::partition_point(piece.begin(), piece.end(), before);
                const auto last = std::partition_point(first, piece.end(), within);
                // The segments from the point before the span to the one after it.
                const std::size_t from = static_cast<std::size_t>(
                    std::max<std::ptrdiff_t>(first - piece.begin() - 1, 0));
                // With points 3 to 5 of ten in the span, first is 3 and last is 6, so the segments
                // run from point 2 to point 6. For a piece wholly to one side of the span, from
                // equals to and no segment is read.
                const std::size_t to =
                    std::min(static_cast<std::size_t>(last - piece.begin()), piece.size() - 1);
                double ax = pixels.X(piece[from].x), ay = pixels.ClampedRow(piece[from].y);
                for (std::size_t i = from + 1; i <= to; ++i) {
                    const double bx = pixels.X(piece[i].x), by = pixels.ClampedRow(piece[i].y);
                    AddLengthsInside(ax, ay, bx, by, boxes, lengths);
                    // The end becomes the next start, so the point is not mapped again.
                    ax = bx;
                    ay = by;
                }
            }
        }
    }
    return lengths;
}
}  // namespace

LegendPlace ChooseLegendCorner(const std::vector<SampledCurve>& curves,
                               const std::set<CurveId>& hidden, const GraphMapping& mapping,
                               double width, double height, double margin,
                               const std::vector<PixelBox>& avoid) {
    constexpr std::array<LegendPlace, 4> kCorners{LegendPlace::NorthEast, LegendPlace::NorthWest,
                                                  LegendPlace::SouthEast, LegendPlace::SouthWest};
    CornerBoxes boxes;
    for (std::size_t i = 0; i < kCorners.size(); ++i)
        boxes[i] = LegendBoxAt(kCorners[i], mapping, width, height, margin);
    const std::array<double, 4> lengths = CoveredLengths(curves, hidden, mapping, boxes);
    LegendPlace best = LegendPlace::NorthEast;
    // Both start above any real score, so the first corner is taken whatever it covers.
    std::size_t bestLabels = std::numeric_limits<std::size_t>::max();
    double bestLength = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < kCorners.size(); ++i) {
        const auto labels = static_cast<std::size_t>(
            std::count_if(avoid.begin(), avoid.end(),
                          [&](const PixelBox& label) { return label.Overlaps(boxes[i]); }));
        // Labels outrank strokes: a corner over more labels loses even if no curve passes there.
        if (labels > bestLabels) continue;
        // Strictly less, so a tie keeps the earlier corner. If NE covers one label and no stroke,
        // and NW and SE no label and 300 pixels of stroke each, NW replaces NE and SE does not
        // replace NW.
        if (labels < bestLabels || lengths[i] < bestLength) {
            best = kCorners[i];
            bestLabels = labels;
            bestLength = lengths[i];
        }
    }
    return best;
}
