/*
 * Turns pixels into graph coordinates and back, places axis ticks and computes the range that a
 * zoom, pan or rescale would show. Each move names a rectangle in pixels, which RangeBetween turns
 * into a new range through the mapping. The two zooms then bring the spans within limits with
 * ClampSpan, and every move ends in Drawable, which falls back to the old range. The mapping
 * itself is not modified; the caller gets a range back.
 */
#include "GraphScale.h"

#include <algorithm>
#include <cmath>

// A side of at least one pixel keeps the divisions in FromPixelX and FromPixelY away from zero.
GraphMapping::GraphMapping(const GraphRange& range, double width, double height)
    : range_(range), width_(std::max(width, 1.0)), height_(std::max(height, 1.0)) {}

double GraphMapping::ToPixelX(long double x) const {
    return static_cast<double>((x - range_.xMin) / (range_.xMax - range_.xMin) * width_);
}
double GraphMapping::ToPixelY(long double y) const {
    return static_cast<double>((range_.yMax - y) / (range_.yMax - range_.yMin) * height_);
}
long double GraphMapping::FromPixelX(double column) const {
    return range_.xMin + (range_.xMax - range_.xMin) * column / width_;
}
long double GraphMapping::FromPixelY(double row) const {
    return range_.yMax - (range_.yMax - range_.yMin) * row / height_;
}

double GraphMapping::ClampedRow(long double y) const {
    const double row = ToPixelY(y);
    const double far = 8 * std::max(height_, 100.0);
    // std::clamp would hand a NaN straight through, so it is sent above the drawing first. With a
    // height of 300, far is 2400 rows.
    if (std::isnan(row)) return -far;
    return std::clamp(row, -far, far);
}

GraphRange GraphMapping::RangeBetween(double left, double top, double right, double bottom) const {
    return {FromPixelX(left), FromPixelX(right), FromPixelY(bottom), FromPixelY(top)};
}

// Numbers columns from an origin instead of the left edge, so ranges of one span sharing an origin
// share sample positions. With span 10, 100 columns, origin 0 and xMin 2.5, first is 25 and last
// 125. Without an origin, first is 0.
SampleGrid GraphMapping::Grid(int columns, const long double* origin) const {
    SampleGrid grid;
    grid.columns = std::max(columns, 1);
    grid.span = range_.xMax - range_.xMin;
    grid.origin = origin != nullptr ? *origin : range_.xMin;
    const long double offset = (range_.xMin - grid.origin) * grid.columns / grid.span;
    grid.first = std::isfinite(offset) ? std::lround(offset) : 0;
    grid.last = grid.first + grid.columns;
    return grid;
}

long double NextTickStep(long double step) {
    // The small addition keeps a logarithm rounded just below a whole number from choosing the
    // power beneath it. For 20, power is 10 and mantissa 2, which gives 50.
    const long double power = std::pow(10.0L, std::floor(std::log10(step) + 1e-9L));
    const long double mantissa = std::round(step / power);
    if (mantissa < 2) return 2 * power;
    if (mantissa < 5) return 5 * power;
    return 10 * power;
}

long double TickStep(long double span, double pixels, double minimumSpacing) {
    if (!(span > 0) || !(pixels > 0)) return 1;
    const long double least = span / pixels * minimumSpacing;  // divided first: never overflows
    // Starts at the power of ten at or below the least step, then climbs. A span of 10 over 400
    // pixels with 50 between ticks needs 1.25, so 1 moves on to 2. The loop's tolerance stops a
    // rounding error from skipping a step that fits exactly.
    long double step = std::pow(10.0L, std::floor(std::log10(least)));
    while (step < least * (1 - 1e-12L)) step = NextTickStep(step);
    return step;
}

std::vector<long double> TickValues(long double min, long double max, long double step) {
    std::vector<long double> ticks;
    if (!(step > 0) || !(max >= min)) return ticks;
    // The tolerances keep a tick lying on either end despite rounding in the division. From -1 to
    // 1 by 0.5, first is -2 and last 2, giving five ticks. If no multiple falls inside, last is
    // below first and the list stays empty.
    const long double first = std::ceil(min / step - 1e-9L);
    const long double last = std::floor(max / step + 1e-9L);
    // Beyond 2^62, first + 1 may be first again: the ticks could not be told apart.
    constexpr long double kCountable = 4611686018427387904.0L;
    if (!(std::fabs(first) < kCountable && std::fabs(last) < kCountable)) return ticks;
    const long count = static_cast<long>(last) - static_cast<long>(first);
    if (count > kMostTicks) return ticks;  // a step too fine for the span: no ticks
    for (long i = 0; i <= count; ++i) {
        const long k = static_cast<long>(first) + i;
        ticks.push_back(k == 0 ? 0 : static_cast<long double>(k) * step);
    }
    return ticks;
}

long double NarrowestSpanAt(long double centre) {
    const long double magnitude = std::fabs(centre);
    // The gap between neighbouring long doubles grows with magnitude, so far from zero a span must
    // be wider to hold enough distinct values.
    const long double step = std::nextafter(magnitude, INFINITY) - magnitude;
    return std::max(kNarrowestSpan, kLeastValuesInSpan * step);
}

bool DrawableSpan(long double min, long double max) {
    const long double span = max - min;
    // The ends are halved before adding, since their sum could overflow.
    return std::isfinite(min) && std::isfinite(max) && span > 0 && span <= kLargestSpan &&
           span >= NarrowestSpanAt(min / 2 + max / 2);
}

namespace {
// Keeps a span within the limits, about its middle.
void ClampSpan(long double& low, long double& high) {
    const long double span = high - low;
    const long double middle = low / 2 + high / 2;
    // The inner minimum keeps the lower bound from passing the upper one, which std::clamp does
    // not allow.
    const long double wanted =
        std::clamp(span, std::min(NarrowestSpanAt(middle), kWidestSpan), kWidestSpan);
    if (wanted == span) return;
    low = middle - wanted / 2;
    high = middle + wanted / 2;
}

// A move that would leave a span no drawing can show (overflowing, or
// narrower than its centre allows) is not made.
GraphRange Drawable(const GraphRange& moved, const GraphRange& before) {
    return DrawableSpan(moved.xMin, moved.xMax) && DrawableSpan(moved.yMin, moved.yMax) ? moved
                                                                                        : before;
}
}  // namespace

GraphRange ZoomAround(const GraphMapping& mapping, long double factor, double column, double row) {
    const double f = static_cast<double>(factor);
    // Each edge moves towards the point in proportion to its distance. At width 800, column 200
    // and factor 0.5, the edges become 100 and 500, so the point still has a quarter of the width
    // on its left.
    GraphRange zoomed = mapping.RangeBetween(column * (1 - f), row * (1 - f),
                                             column + (mapping.Width() - column) * f,
                                             row + (mapping.Height() - row) * f);
    ClampSpan(zoomed.xMin, zoomed.xMax);
    ClampSpan(zoomed.yMin, zoomed.yMax);
    return Drawable(zoomed, mapping.Range());
}

GraphRange PanByPixels(const GraphMapping& mapping, double dx, double dy) {
    // Dragging right by dx brings in what lay dx pixels beyond the left edge, hence the minus
    // signs.
    return Drawable(mapping.RangeBetween(-dx, -dy, mapping.Width() - dx, mapping.Height() - dy),
                    mapping.Range());
}

GraphRange ZoomToPixelRect(const GraphMapping& mapping, double x1, double y1, double x2,
                           double y2) {
    constexpr double kThinnest = 4;
    if (std::fabs(x2 - x1) < kThinnest || std::fabs(y2 - y1) < kThinnest) return mapping.Range();
    GraphRange zoomed = mapping.RangeBetween(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                             std::max(y1, y2));
    ClampSpan(zoomed.xMin, zoomed.xMax);
    ClampSpan(zoomed.yMin, zoomed.yMax);
    return Drawable(zoomed, mapping.Range());
}

GraphRange WithEqualScales(const GraphMapping& mapping) {
    // The rows about the middle that a unit of y spans when it is as long
    // as a unit of x.
    const GraphRange& r = mapping.Range();
    // Units of x per pixel over units of y per pixel. On 400 by 200 pixels with both spans 20,
    // this is 0.05 / 0.1 = 0.5; the rows kept are 50 to 150, and y's span becomes 10.
    const long double ratio =
        (r.xMax - r.xMin) / mapping.Width() / ((r.yMax - r.yMin) / mapping.Height());
    const double half = static_cast<double>(mapping.Height() / 2 * ratio);
    const double middle = mapping.Height() / 2;
    const GraphRange rows = mapping.RangeBetween(0, middle - half, mapping.Width(), middle + half);
    return Drawable({r.xMin, r.xMax, rows.yMin, rows.yMax}, r);
}
