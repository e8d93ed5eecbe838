// The graph view's geometry, without a toolkit: the range of x and y shown,
// its mapping onto a drawing of some size in pixels, the ticks of its axes,
// and the moves the view makes (zoom, pan, equal scales). The fixed plot of
// the main window has its own raster mapping (Plotter.h); this is the
// free-scaled view's.
#pragma once

#include <vector>

struct GraphRange {
    long double xMin = -20;
    long double xMax = 12.7L;
    long double yMin = -11.8L;
    long double yMax = 15;
    friend bool operator==(const GraphRange&, const GraphRange&) = default;
};

// What the view first shows: the raster's own range, so that it opens on
// what the plot shows.
inline constexpr GraphRange kFirstGraphRange{};

// The narrowest span a zoom goes to, and the widest: far enough for any
// use, short of where the pixel arithmetic loses its meaning.
inline constexpr long double kNarrowestSpan = 1e-12L;
inline constexpr long double kWidestSpan = 1e15L;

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

private:
    GraphRange range_;
    double width_;
    double height_;
};

// The smallest step of the form 1, 2 or 5 × 10^k whose ticks lie at least
// `minimumSpacing` pixels apart, on an axis of `pixels` showing `span`.
long double TickStep(long double span, double pixels, double minimumSpacing);
// The step after `step` in the sequence 1, 2, 5, 10, 20, 50...
long double NextTickStep(long double step);
// The multiples of step within [min, max], each computed as k × step.
std::vector<long double> TickValues(long double min, long double max, long double step);

// The range zoomed by `factor` (below 1: closer) around the point (x, y),
// which stays where it is on the drawing. Spans stay within the limits.
GraphRange ZoomAround(const GraphRange& range, long double factor, long double x, long double y);
// The range moved by a drag of (dx, dy) pixels on the mapping's drawing:
// the content follows the pointer.
GraphRange PanByPixels(const GraphMapping& mapping, double dx, double dy);
// The range of the rectangle between two pixel corners, or the range
// unchanged when the rectangle is thinner than a few pixels.
GraphRange ZoomToPixelRect(const GraphMapping& mapping, double x1, double y1, double x2, double y2);
// The range with y's span set so that a unit of y is as many pixels as a
// unit of x, about y's middle.
GraphRange WithEqualScales(const GraphMapping& mapping);
