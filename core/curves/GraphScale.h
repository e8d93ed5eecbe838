// The graph view's geometry, without a toolkit: the range of x and y shown,
// its mapping onto a drawing of some size in pixels, the ticks of its axes,
// and the moves the view makes (zoom, pan, equal scales). The fixed plot of
// the main window has its own raster mapping (Plotter.h); this is the
// free-scaled view's.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

struct GraphRange {
    long double xMin = -20;
    long double xMax = 12.7L;
    long double yMin = -11.8L;
    long double yMax = 15;
    // A logarithmic axis shows a positive range, its decades evenly apart;
    // a value at or below 0 has no place on it.
    bool logX = false;
    bool logY = false;
    friend bool operator==(const GraphRange&, const GraphRange&) = default;
};

// What the view first shows: the raster's own range, so that it opens on
// what the plot shows.
inline constexpr GraphRange kFirstGraphRange{};

// The size of a drawing in pixels (points for PDF).
struct GraphSize {
    int width = 800;
    int height = 600;
    friend bool operator==(const GraphSize&, const GraphSize&) = default;
};
// The view's window at first and --graph's drawing unless told otherwise.
inline constexpr GraphSize kFirstGraphSize{};

// The x values a drawing samples: origin + k × step for whole k from
// `first` to `last`, and fractions of k between them where the curve is
// refined, with step = span / columns. A pan by whole columns keeps the
// origin, so the same x values are sampled again.
// On a logarithmic x axis, origin and span are those of log10(x), and the
// values are 10 to their power.
struct SampleGrid {
    long double origin = 0;
    long double span = 1;  // the x range's span, over
    long columns = 1;      // this many steps
    long first = 0;
    long last = 0;
    bool logarithmic = false;
    // Multiplied before it is divided, so that a whole k gives the same
    // value as the mapping's FromPixelX at that column.
    long double At(long double k) const {
        const long double linear = origin + span * k / columns;
        return logarithmic ? Power10(linear) : linear;
    }
    static long double Power10(long double exponent);
};

// What a pan keeps of a grid: its origin and its step (span / columns), so
// that the x values sampled before are sampled again, to the bit, and a
// sampling's columns can be reused (SampleCurves' `before`).
struct GridAnchor {
    long double origin = 0;
    long double span = 1;
    bool logarithmic = false;
    static GridAnchor Of(const SampleGrid& grid) {
        return {grid.origin, grid.span, grid.logarithmic};
    }
    friend bool operator==(const GridAnchor&, const GridAnchor&) = default;
};

// The narrowest span a zoom goes to, and the widest: far enough for any
// use, short of where the pixel arithmetic loses its meaning.
inline constexpr long double kNarrowestSpan = 1e-12L;
inline constexpr long double kWidestSpan = 1e15L;
// A span must also hold this many 80-bit values at its centre (2^24), so
// that a few ticks across it are about 10^-13 of the centre apart and
// their labels, written to 15 digits, stay distinct.
inline constexpr long double kLeastValuesInSpan = 16777216;
// The widest span a drawing can show at all: its pixel arithmetic (the
// span times a pixel count) must not overflow.
inline constexpr long double kLargestSpan = 1e4900L;
// The narrowest span about `centre`: kNarrowestSpan, or kLeastValuesInSpan
// of the 80-bit steps there, whichever is wider.
long double NarrowestSpanAt(long double centre);
// Whether min..max is a span a drawing can show: finite, above 0, no wider
// than kLargestSpan and no narrower than NarrowestSpanAt its centre.
bool DrawableSpan(long double min, long double max);
// The same for a logarithmic axis: 0 < min < max, at most kMostDecades
// decades and a ratio above 1 + kNarrowestRatio.
inline constexpr long double kMostDecades = 600;
inline constexpr long double kNarrowestRatio = 1e-12L;
bool DrawableLogSpan(long double min, long double max);
// Whether each axis of the range is drawable as it is scaled.
bool DrawableRange(const GraphRange& range);

class GraphMapping {
public:
    // A drawing of width × height pixels (at least 1 each) showing `range`.
    GraphMapping(const GraphRange& range, double width, double height);

    const GraphRange& Range() const { return range_; }
    double Width() const { return width_; }
    double Height() const { return height_; }

    // Pixel coordinates of a point (y grows downwards), and back.
    double ToPixelX(long double x) const;
    double ToPixelY(long double y) const;
    long double FromPixelX(double column) const;
    long double FromPixelY(double row) const;

    // The x halfway between two x values on the drawing.
    long double MiddleX(long double a, long double b) const {
        return range_.logX ? std::sqrt(a) * std::sqrt(b) : a / 2 + b / 2;
    }
    // A row kept within reach of the drawing, 8 heights (at least 800
    // pixels) beyond its edges: the painter's arithmetic would lose points
    // farther off, and nothing farther changes what is seen.
    double ClampedRow(long double y) const;
    // The range shown between two pixel columns and two pixel rows.
    GraphRange RangeBetween(double left, double top, double right, double bottom) const;
    // The grid of `columns` steps across the x range, from the range's left
    // end, or on the anchor's grid when one is given (and its axis is as
    // scaled as this one's).
    SampleGrid Grid(int columns, const GridAnchor* anchor = nullptr) const;

private:
    GraphRange range_;
    double width_;
    double height_;
};

// A mapping's pixel positions for drawing, where every sample of every curve
// is placed once or more per frame: on a linear axis a subtraction and a
// product by the scale worked out once, instead of a division each. Its
// positions agree with GraphMapping's within a rounding of the 80-bit
// arithmetic, far below what a drawing shows; what decides which values are
// sampled keeps to GraphMapping's.
class DrawingPixels {
public:
    explicit DrawingPixels(const GraphMapping& mapping);

    double X(long double x) const {
        return quickX_ ? static_cast<double>((x - mapping_.Range().xMin) * xScale_)
                       : mapping_.ToPixelX(x);
    }
    // As GraphMapping::ClampedRow.
    double ClampedRow(long double y) const {
        if (!quickY_) return mapping_.ClampedRow(y);
        const double row = static_cast<double>((mapping_.Range().yMax - y) * yScale_);
        if (std::isnan(row)) return -far_;
        return std::clamp(row, -far_, far_);
    }

private:
    GraphMapping mapping_;
    long double xScale_ = 0;
    long double yScale_ = 0;
    bool quickX_ = false;
    bool quickY_ = false;
    double far_ = 0;
};

// The smallest step of the form 1, 2 or 5 × 10^k whose ticks lie at least
// `minimumSpacing` pixels apart, on an axis of `pixels` showing `span`.
long double TickStep(long double span, double pixels, double minimumSpacing);
// The step after `step` in the sequence 1, 2, 5, 10, 20, 50...
long double NextTickStep(long double step);
// The multiples of step within [min, max], each computed as k × step, k
// counted as a whole number; none when there would be more than
// kMostTicks, or when k is too large to count by ones in 80 bits.
inline constexpr long kMostTicks = 10000;
std::vector<long double> TickValues(long double min, long double max, long double step);

// A logarithmic axis's ticks over [min, max] (both above 0): `labelled`
// ones at decades (every few decades when they crowd), and `minor` ones at
// 2 to 9 times a decade when a decade has room for them. When fewer than
// two decades show, the minor ticks are labelled too.
struct LogTicks {
    std::vector<long double> labelled;
    std::vector<long double> minor;
};
LogTicks LogTickValues(long double min, long double max, double pixels, double minimumSpacing);
// A log axis's label (a tick of LogTickValues): 0,01 to 100 as the results write them, beyond in
// their exponent form ("1E3", "5E-4").
std::string LogTickLabel(long double value);

// Ticks at multiples of π: the smallest step of π/4, π/2, π, 2π, then 5π,
// 10π, 20π… whose ticks lie at least `minimumSpacing` apart; and a tick's
// label, the nearest multiple of π/4 ("π/2", "-3π/4", "2π", "0").
long double PiTickStep(long double span, double pixels, double minimumSpacing);
std::string PiTickLabel(long double value);
// The ticks at multiples of π over [min, max], at PiTickStep; none where
// they would not label the axis, and decimal ticks are drawn instead: fewer
// than two in view, or multiples of π/4 beyond 10^15, which 15 digits no
// longer write apart.
std::vector<long double> PiTickValues(long double min, long double max, double pixels,
                                      double minimumSpacing);

// The range with an axis switched to or from a logarithmic scale: to log,
// it keeps the axis's positive part, or 0,01 … 100 when it has none.
GraphRange WithLogAxes(const GraphRange& range, bool logX, bool logY);

// Each move below gives the range unchanged when the range it would reach
// is not drawable (DrawableSpan on both axes).
//
// The range zoomed by `factor` (below 1: closer) around the pixel (column,
// row), whose point stays where it is on the drawing. Spans stay within the
// limits.
GraphRange ZoomAround(const GraphMapping& mapping, long double factor, double column, double row);
// The range moved by a drag of (dx, dy) pixels on the mapping's drawing:
// the content follows the pointer.
GraphRange PanByPixels(const GraphMapping& mapping, double dx, double dy);
// The range of the rectangle between two pixel corners, or the range
// unchanged when the rectangle is thinner than a few pixels.
GraphRange ZoomToPixelRect(const GraphMapping& mapping, double x1, double y1, double x2, double y2);
// The range with y's span set so that a unit of y is as many pixels as a
// unit of x, about y's middle.
GraphRange WithEqualScales(const GraphMapping& mapping);
