// The graph view's one state, and the scene built from it and the curves:
// what the view paints and what every export draws, without a toolkit.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CurveArea.h"
#include "GraphCurves.h"
#include "GraphPoints.h"
#include "GraphSampler.h"
#include "GraphScale.h"
#include "LegendPlacement.h"

// A point whose label the user pinned to the drawing.
struct PinnedPoint {
    CurveId curve = 0;
    long double x = 0;
    long double y = 0;
};

// The stretch of a curve whose area is shaded and shown.
struct AreaSpan {
    CurveId curve = 0;
    long double from = 0;
    long double to = 0;
};

// What a figure shows beyond its curves: for a report.
struct FigureStyle {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    LegendPlace legend = LegendPlace::Auto;
    double lineWidth = 0;       // the curves' pen in pixels; 0: the view's own
    bool decimalPoint = false;  // numbers written with "." rather than the results' ","
    bool piTicks = false;       // x ticks at multiples of π (on a linear x axis)
    friend bool operator==(const FigureStyle&, const FigureStyle&) = default;
};

struct GraphViewState {
    GraphRange range = kFirstGraphRange;
    std::set<CurveId> hidden;           // curves the legend hid
    bool equalScales = false;           // a unit of y as long as a unit of x
    std::optional<long double> traceX;  // where the pointer traces the curves
    bool dark = false;
    // The sampling grid, kept while the view pans by whole pixels, so the
    // same x values are sampled again; none after any other move (the grid
    // then starts at the range's left end).
    std::optional<GridAnchor> gridAnchor;
    std::set<CurveId> derivatives;  // curves drawn with their derivative
    std::vector<PinnedPoint> pins;
    std::optional<AreaSpan> area;
    FigureStyle style;

    bool IsHidden(CurveId id) const { return hidden.count(id) != 0; }
    // Hides a shown curve, shows a hidden one.
    void ToggleHidden(CurveId id);
    // Draws a curve's derivative, or stops drawing it.
    void ToggleDerivative(CurveId id);
    // Pins a point's label; a point already pinned is not pinned twice.
    void Pin(const PinnedPoint& point);
    // Forgets whatever it holds of the curves that are gone.
    void KeepOnly(const CurveSet& curves);
};

// A curve's value where the trace is, or none where it has none.
struct TraceValue {
    CurveId id = 0;
    std::optional<long double> y;
};

struct GraphScene {
    GraphRange range = kFirstGraphRange;
    std::vector<SampledCurve> curves;  // in the memo's order
    SampleGrid grid;                   // the x values the curves were sampled on
    std::set<CurveId> hidden;          // drawn only as dim legend entries
    bool dark = false;
    FigureStyle style;
    std::optional<long double> traceX;
    std::vector<TraceValue> trace;  // at traceX, for each shown curve without an error
    std::vector<PinnedPoint> pins;  // those of shown curves
    // The shaded area: its curve's samples from `from` to `to`, and the area.
    struct ShadedArea {
        AreaSpan span;
        std::size_t colour = 0;
        std::vector<std::vector<GraphPoint>> pieces;
        Area area;
    };
    std::optional<ShadedArea> area;
    // The points of interest of the shown curves, once found (PointSearch).
    std::vector<PointOfInterest> points;
    // The view's pointer: the curve it is near, whose points are shown, and
    // the point the trace snapped to.
    std::optional<CurveId> nearCurve;
    std::optional<PointOfInterest> snapped;
    // The corner an automatic legend was placed in, once chosen for this
    // scene: the choice reads every sample, too much for each pointer move.
    std::optional<LegendPlace> legendCorner;

    bool IsHidden(CurveId id) const { return hidden.count(id) != 0; }
};

enum class HiddenCurves {
    InLegend,  // the view: a hidden curve stays in the legend, dimmed, to be shown again
    LeftOut,   // an export: a hidden curve is not there at all
};

// The curves sampled for a drawing of `size` at `pixelRatio` device pixels
// per unit (one sample per device pixel column), with the state's range,
// hidden curves, palette and trace.
// Work stops between two curves when `stopped` says so.
// `before`, the scene of the frame before (if any), lends the columns a pan
// keeps, if it kept them (`keep`, SampleCurves): the scene is the same as
// without it.
GraphScene BuildScene(const CurveSet& curves, const GraphViewState& state, GraphSize size,
                      double pixelRatio, HiddenCurves hidden, const WorkStopped& stopped = {},
                      const GraphScene* before = nullptr, KeepColumns keep = KeepColumns::No);

// Brings the parts of a scene that follow the view's state without any
// sampling (hidden curves, pins, the trace) up to `state`: a scene sampled
// on a worker is shown as the view now stands.
void FollowViewState(GraphScene& scene, const GraphViewState& state);

// A scene sampled at 2 columns per pixel (a vector file's, smooth when
// enlarged) cut down to what each pixel column shows, so that a file
// holds at most 4 points per column per curve (ColumnBands.h).
void KeepWhatPixelsShow(GraphScene& scene, const GraphViewState& state, GraphSize size);

// The values at x of the scene's shown curves that have no error.
std::vector<TraceValue> ReadTrace(const GraphScene& scene, long double x);

// The scene's shown curves without an error: those whose points are sought.
std::vector<SampledCurve> ShownCurves(const GraphScene& scene);
