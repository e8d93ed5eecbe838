/*
 * Converts between curve values and pixels on linear and logarithmic axes, and builds on that the
 * view's moves and the ticks. Zooming and panning name a rectangle in pixels, which RangeBetween
 * turns into a range, so they work alike on both kinds of axis. The result is then checked, and
 * the range before is kept if it cannot be drawn. Tick functions choose a step from the room in
 * pixels and then list its multiples.
 */
#include "GraphScale.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "FormatResult.h"
#include "UOperateur.h"

// At least one pixel each way, because the way back from pixels divides by the width and the
// height.
GraphMapping::GraphMapping(const GraphRange& range, double width, double height)
    : range_(range), width_(std::max(width, 1.0)), height_(std::max(height, 1.0)) {}

namespace {
// Where a value at or below 0 lies on a logarithmic axis: this many pixels
// beyond its low end, past anything drawn (ClampedRow's reach).
double Beyond(double pixels) {
    // One pixel more than FarRows gives for the same size: 4801 against 4800 for a height of 600,
    // so ClampedRow brings such a value to its limit.
    return 8 * std::max(pixels, 100.0) + 1;
}
}  // namespace

long double SampleGrid::Power10(long double exponent) {
    return std::pow(10.0L, exponent);
}

double GraphMapping::ToPixelX(long double x) const {
    if (range_.logX) {
        // Written as a negation so that a NaN goes off the left side too, before a logarithm is
        // taken. With x from 1 to 100 over 400 pixels, x = 10 lies at 1 / 2 * 400 = 200.
        if (!(x > 0)) return -Beyond(width_);
        return static_cast<double>((std::log10(x) - std::log10(range_.xMin)) /
                                   (std::log10(range_.xMax) - std::log10(range_.xMin)) * width_);
    }
    return static_cast<double>((x - range_.xMin) / (range_.xMax - range_.xMin) * width_);
}
double GraphMapping::ToPixelY(long double y) const {
    if (range_.logY) {
        // Rows grow downwards, yMax being row 0, so a value with no logarithm is put below the
        // bottom edge.
        if (!(y > 0)) return height_ + Beyond(height_);
        return static_cast<double>((std::log10(range_.yMax) - std::log10(y)) /
                                   (std::log10(range_.yMax) - std::log10(range_.yMin)) * height_);
    }
    return static_cast<double>((range_.yMax - y) / (range_.yMax - range_.yMin) * height_);
}
// The inverse of ToPixelX. Columns outside the drawing are allowed and run on past the range,
// which panning and zooming out rely on.
long double GraphMapping::FromPixelX(double column) const {
    if (range_.logX) {
        const long double low = std::log10(range_.xMin), high = std::log10(range_.xMax);
        return SampleGrid::Power10(low + (high - low) * column / width_);
    }
    return range_.xMin + (range_.xMax - range_.xMin) * column / width_;
}
long double GraphMapping::FromPixelY(double row) const {
    if (range_.logY) {
        const long double low = std::log10(range_.yMin), high = std::log10(range_.yMax);
        return SampleGrid::Power10(high - (high - low) * row / height_);
    }
    return range_.yMax - (range_.yMax - range_.yMin) * row / height_;
}

namespace {
// Beyond this many pixels from the drawing a row is clamped.
double FarRows(double height) {
    return 8 * std::max(height, 100.0);
}
}  // namespace

double GraphMapping::ClampedRow(long double y) const {
    const double row = ToPixelY(y);
    const double far = FarRows(height_);
    // clamp would hand a NaN straight back, so it is given a definite row, far above the drawing.
    if (std::isnan(row)) return -far;
    return std::clamp(row, -far, far);
}

// The bottom row gives yMin and the top row yMax, as rows grow downwards. Pass left < right and
// top < bottom, or the ends come out swapped.
GraphRange GraphMapping::RangeBetween(double left, double top, double right, double bottom) const {
    return {FromPixelX(left), FromPixelX(right), FromPixelY(bottom),
            FromPixelY(top),  range_.logX,       range_.logY};
}

SampleGrid GraphMapping::Grid(int columns, const GridAnchor* anchor) const {
    SampleGrid grid;
    grid.columns = std::max(columns, 1);
    grid.logarithmic = range_.logX;
    // On a log axis the grid steps through log10(x).
    const auto scaled = [&](long double x) { return grid.logarithmic ? std::log10(x) : x; };
    const long double low = scaled(range_.xMin);
    grid.span = scaled(range_.xMax) - low;
    grid.origin = low;
    // An anchor of the same kind of axis lends its origin and span, so that samples fall on the
    // same x's while the view slides. One from the other kind is ignored, its origin being on a
    // different scale.
    if (anchor != nullptr && anchor->logarithmic == grid.logarithmic) {
        grid.origin = anchor->origin;
        grid.span = anchor->span;
    }
    // How many grid steps the range starts from the origin, rounded to a whole index. With an
    // anchor at 0, a span of 10 and 100 columns, a range starting at 0.5 gives first = 5 and last
    // = 105. Without an anchor it is 0.
    const long double offset = (low - grid.origin) * grid.columns / grid.span;
    grid.first = std::isfinite(offset) ? std::lround(offset) : 0;
    grid.last = grid.first + grid.columns;
    return grid;
}

long double NextTickStep(long double step) {
    // The small addition keeps a power of ten whose logarithm comes out just short of whole from
    // falling a decade lower. Steps run 1, 2, 5, 10: for 20 the power is 10 and the mantissa 2, so
    // the next is 50.
    const long double power = std::pow(10.0L, std::floor(std::log10(step) + 1e-9L));
    const long double mantissa = std::round(step / power);
    if (mantissa < 2) return 2 * power;
    if (mantissa < 5) return 5 * power;
    return 10 * power;
}

long double TickStep(long double span, double pixels, double minimumSpacing) {
    if (!(span > 0) || !(pixels > 0)) return 1;
    const long double least = span / pixels * minimumSpacing;  // divided first: never overflows
    // Starts at the power of ten at or below the least step and climbs until it is wide enough. A
    // span of 10 over 500 pixels with 60 between ticks needs 1.2, so 1 is passed over for 2, which
    // puts ticks 100 pixels apart. The tolerance accepts a step that misses by rounding alone.
    long double step = std::pow(10.0L, std::floor(std::log10(least)));
    while (step < least * (1 - 1e-12L)) step = NextTickStep(step);
    return step;
}

std::vector<long double> TickValues(long double min, long double max, long double step) {
    std::vector<long double> ticks;
    if (!(step > 0) || !(max >= min)) return ticks;
    // Ticks are whole multiples of the step, held as integers. The slack of 1e-9 steps keeps a
    // tick that lies on an end of the range: from -1 to 1 by 0.5 they run from -2 to 2, five
    // ticks.
    const long double first = std::ceil(min / step - 1e-9L);
    const long double last = std::floor(max / step + 1e-9L);
    // Beyond 2^62, first + 1 may be first again: the ticks could not be told apart.
    constexpr long double kCountable = 4611686018427387904.0L;
    if (!(std::fabs(first) < kCountable && std::fabs(last) < kCountable)) return ticks;
    const long count = static_cast<long>(last) - static_cast<long>(first);
    if (count > kMostTicks) return ticks;  // a step too fine for the span: no ticks
    for (long i = 0; i <= count; ++i) {
        // Each value is computed afresh from its index, so errors do not add up along the axis.
        const long k = static_cast<long>(first) + i;
        ticks.push_back(k == 0 ? 0 : static_cast<long double>(k) * step);
    }
    return ticks;
}

long double NarrowestSpanAt(long double centre) {
    const long double magnitude = std::fabs(centre);
    // The gap between neighbouring values at this centre. It grows with the magnitude: in 80-bit
    // values it is 1 at 2^63, so a span there must be at least kLeastValuesInSpan wide for its
    // points to be told apart.
    const long double step = std::nextafter(magnitude, INFINITY) - magnitude;
    return std::max(kNarrowestSpan, kLeastValuesInSpan * step);
}

bool DrawableSpan(long double min, long double max) {
    // The middle is taken as min / 2 + max / 2 further down because min + max could overflow for
    // large ends of one sign.
    const long double span = max - min;
    return std::isfinite(min) && std::isfinite(max) && span > 0 && span <= kLargestSpan &&
           span >= NarrowestSpanAt(min / 2 + max / 2);
}

bool DrawableLogSpan(long double min, long double max) {
    if (!(min > 0) || !std::isfinite(max) || !(max > min)) return false;
    const long double decades = std::log10(max) - std::log10(min);
    // Width is limited by decades, but closeness by the ratio of the ends: for a narrow range the
    // two logarithms nearly cancel, while max / min - 1 still shows the difference.
    return decades <= kMostDecades && max / min - 1 > kNarrowestRatio;
}

bool DrawableRange(const GraphRange& range) {
    return (range.logX ? DrawableLogSpan(range.xMin, range.xMax)
                       : DrawableSpan(range.xMin, range.xMax)) &&
           (range.logY ? DrawableLogSpan(range.yMin, range.yMax)
                       : DrawableSpan(range.yMin, range.yMax));
}

namespace {
// Keeps a span within the limits, about its middle.
void ClampSpan(long double& low, long double& high) {
    const long double span = high - low;
    const long double middle = low / 2 + high / 2;
    // clamp needs its lower limit no higher than its upper one, and far from 0 the narrowest span
    // can exceed kWidestSpan; the inner min sees to that.
    const long double wanted =
        std::clamp(span, std::min(NarrowestSpanAt(middle), kWidestSpan), kWidestSpan);
    // A span already within the limits returns with its ends untouched, as working them out again
    // from the middle could round them.
    if (wanted == span) return;
    low = middle - wanted / 2;
    high = middle + wanted / 2;
}

// A move that would leave a span no drawing can show (overflowing, or
// narrower than its centre allows) is not made.
GraphRange Drawable(const GraphRange& moved, const GraphRange& before) {
    return DrawableRange(moved) ? moved : before;
}

// A linear axis keeps its span within the limits; a log axis's limits are
// DrawableLogSpan's.
void ClampSpans(GraphRange& range) {
    if (!range.logX) ClampSpan(range.xMin, range.xMax);
    if (!range.logY) ClampSpan(range.yMin, range.yMax);
}
}  // namespace

GraphRange ZoomAround(const GraphMapping& mapping, long double factor, double column, double row) {
    const double f = static_cast<double>(factor);
    // Keeps the value under (column, row) in place and scales the distances to the edges; a factor
    // below 1 zooms in. At column 100 of 400 with factor 0.5 the new range covers columns 50 to
    // 250, and 100 is still a quarter of the way across.
    GraphRange zoomed = mapping.RangeBetween(column * (1 - f), row * (1 - f),
                                             column + (mapping.Width() - column) * f,
                                             row + (mapping.Height() - row) * f);
    // A span brought back to a limit is resized about its own middle, so there the point under the
    // cursor may shift.
    ClampSpans(zoomed);
    return Drawable(zoomed, mapping.Range());
}

GraphRange PanByPixels(const GraphMapping& mapping, double dx, double dy) {
    // Moving the drawing right by dx shows what lay to its left, hence the minus signs: with dx =
    // 10 the new left edge is the old column -10.
    GraphRange moved = mapping.RangeBetween(-dx, -dy, mapping.Width() - dx, mapping.Height() - dy);
    // An axis not moved keeps its range to the bit (the mapping's way there
    // and back may round), so that its samples stay those of the frame
    // before.
    const GraphRange& range = mapping.Range();
    if (dx == 0) std::tie(moved.xMin, moved.xMax) = std::pair(range.xMin, range.xMax);
    if (dy == 0) std::tie(moved.yMin, moved.yMax) = std::pair(range.yMin, range.yMax);
    return Drawable(moved, range);
}

GraphRange ZoomToPixelRect(const GraphMapping& mapping, double x1, double y1, double x2,
                           double y2) {
    constexpr double kThinnest = 4;
    // A rectangle under 4 pixels either way leaves the range alone, so a click or a slight slip
    // does not zoom.
    if (std::fabs(x2 - x1) < kThinnest || std::fabs(y2 - y1) < kThinnest) return mapping.Range();
    // Sorting the corners lets the rectangle be drawn in any direction.
    GraphRange zoomed = mapping.RangeBetween(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                             std::max(y1, y2));
    ClampSpans(zoomed);
    return Drawable(zoomed, mapping.Range());
}

GraphRange WithEqualScales(const GraphMapping& mapping) {
    // The rows about the middle that a unit of y spans when it is as long
    // as a unit of x.
    const GraphRange& r = mapping.Range();
    if (r.logX || r.logY) return r;  // a unit has no one length on a log axis
    // Units of x per pixel over units of y per pixel. In 400 by 200 pixels with spans 40 and 10
    // that is 0.1 / 0.05 = 2, so the rows run from -100 to 300 and the y span becomes 20, also 0.1
    // per pixel. The x range is kept.
    const long double ratio =
        (r.xMax - r.xMin) / mapping.Width() / ((r.yMax - r.yMin) / mapping.Height());
    const double half = static_cast<double>(mapping.Height() / 2 * ratio);
    const double middle = mapping.Height() / 2;
    const GraphRange rows = mapping.RangeBetween(0, middle - half, mapping.Width(), middle + half);
    return Drawable({r.xMin, r.xMax, rows.yMin, rows.yMax, r.logX, r.logY}, r);
}

LogTicks LogTickValues(long double min, long double max, double pixels, double minimumSpacing) {
    LogTicks ticks;
    if (!(min > 0) || !(max > min) || !(pixels > 0)) return ticks;
    const long double low = std::log10(min), high = std::log10(max);
    // From 1 to 1000 over 300 pixels a decade has 100. With 60 wanted between ticks every decade
    // is labelled; with 150 wanted every second one is, at 1 and 100.
    const double perDecade = static_cast<double>(pixels / (high - low));
    // Every decade, or every 2, 5, 10… when they crowd.
    long double every = 1;
    while (perDecade * static_cast<double>(every) < minimumSpacing && every < kMostDecades)
        every = NextTickStep(every);
    // Starting at a multiple of `every` ties the labelled decades to the axis rather than to the
    // view's edge, so they stay the same ones as it pans.
    const long double first = std::ceil((low - 1e-9L) / every) * every;
    for (long double k = first; k <= high + 1e-9L; k += every)
        ticks.labelled.push_back(SampleGrid::Power10(k));
    // 2 to 9 in each decade, when the decade has room for them.
    if (every == 1 && perDecade >= 4 * minimumSpacing / 3) {
        // The decades at both ends may reach past the range, so each value is tested against min
        // and max, with slack for rounding.
        for (long double k = std::floor(low); k <= std::ceil(high); ++k)
            for (int m = 2; m <= 9; ++m) {
                const long double value = m * SampleGrid::Power10(k);
                if (value >= min * (1 - 1e-12L) && value <= max * (1 + 1e-12L))
                    ticks.minor.push_back(value);
            }
    }
    // With fewer than two decades in view the minor ticks are labelled as well: 2 to 8 holds no
    // power of ten, and from 5 to 30 there is just 10. That 10 was added first, so the list is
    // sorted again.
    if (ticks.labelled.size() < 2) {
        ticks.labelled.insert(ticks.labelled.end(), ticks.minor.begin(), ticks.minor.end());
        std::sort(ticks.labelled.begin(), ticks.labelled.end());
        ticks.minor.clear();
    }
    return ticks;
}

std::string LogTickLabel(long double value) {
    if (value >= 0.01L * (1 - 1e-12L) && value <= 100 * (1 + 1e-12L)) return FormatResult(value);
    const long double exponent = std::floor(std::log10(value) + 1e-9L);
    // Leaves one digit, which suits ticks of 1 to 9 times a power of ten: 5000 has exponent 3 and
    // mantissa 5. Other values would be labelled by their rounded digit.
    const long double mantissa = std::round(value / SampleGrid::Power10(exponent));
    return FormatResult(mantissa) + "E" + FormatResult(exponent);
}

long double PiTickStep(long double span, double pixels, double minimumSpacing) {
    const long double pi = PresetPi();
    // A span of 10 over 500 pixels with 60 between ticks needs 1.2: π/4 is about 0.79, too close,
    // so the step is π/2. The step is never finer than π/4, and the cap on quarters ends the
    // search for a huge span.
    const long double least = span / pixels * minimumSpacing;
    long double quarters = 1;  // the step in quarters of π: 1, 2, 4, 8, then 2, 5, 10 × 4…
    while (quarters * pi / 4 < least && quarters < 4e15L)
        quarters = quarters < 4 ? quarters * 2 : NextTickStep(quarters / 4) * 4;
    return quarters * pi / 4;
}

std::string PiTickLabel(long double value) {
    const long double pi = PresetPi();
    // The tick's number of quarters of π, and the fraction it is.
    const long double quarters = std::round(value / (pi / 4));
    if (quarters == 0) return "0";
    long double numerator = quarters;
    long double denominator = 4;
    // Brings the fraction to its lowest terms: 3π/2 is 6 quarters, and 6/4 becomes 3/2; 8 quarters
    // go through 4/2 to 2/1, written without a denominator.
    while (denominator > 1 && std::fmod(numerator, 2) == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    std::string text = numerator == 1 ? "" : numerator == -1 ? "-" : FormatResult(numerator);
    text += "\u03c0";
    if (denominator > 1) text.append("/").append(FormatResult(denominator));
    return text;
}

std::vector<long double> PiTickValues(long double min, long double max, double pixels,
                                      double minimumSpacing) {
    constexpr long double kWrittenApart = 1e15L;
    const long double quarter = PresetPi() / 4;
    // Past this many quarters, and for a NaN, there are no ticks, so the labels' count of quarters
    // stays within what a long double holds exactly.
    if (!(std::max(std::fabs(min), std::fabs(max)) / quarter < kWrittenApart)) return {};
    std::vector<long double> ticks =
        TickValues(min, max, PiTickStep(max - min, pixels, minimumSpacing));
    // A lone tick gives no sense of scale, so the caller gets either two or more ticks or an empty
    // list.
    if (ticks.size() < 2) ticks.clear();
    return ticks;
}

GraphRange WithLogAxes(const GraphRange& range, bool logX, bool logY) {
    GraphRange switched = range;
    const auto positive = [](long double& min, long double& max) {
        // Keeps the top of the range and lifts the bottom to at most six decades beneath it: -10
        // to 100 becomes 0.0001 to 100. A range with nothing above 0, or one that cannot be drawn
        // this way, is replaced by 0.01 to 100.
        if (max > 0 && DrawableLogSpan(std::max(min, max * 1e-6L), max)) {
            min = std::max(min, max * 1e-6L);
            return;
        }
        min = 0.01L;
        max = 100;
    };
    // Ends change just when an axis turns logarithmic. One that already was keeps its range, and
    // so does one turned back to linear.
    if (logX && !range.logX) positive(switched.xMin, switched.xMax);
    if (logY && !range.logY) positive(switched.yMin, switched.yMax);
    switched.logX = logX;
    switched.logY = logY;
    return switched;
}

DrawingPixels::DrawingPixels(const GraphMapping& mapping)
    : mapping_(mapping), far_(FarRows(mapping.Height())) {
    const GraphRange& range = mapping.Range();
    // The scales are worked out once, so a point on a linear axis can take a multiplication
    // instead of a division. They mean nothing on a log axis, which the two flags below rule out.
    xScale_ = mapping.Width() / (range.xMax - range.xMin);
    yScale_ = mapping.Height() / (range.yMax - range.yMin);
    // A span so small that its scale is no number keeps the division.
    quickX_ = !range.logX && std::isfinite(xScale_);
    quickY_ = !range.logY && std::isfinite(yScale_);
}
