// The graph view's one state, and the scene built from it and the curves:
// what the view paints and what every export draws, without a toolkit.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "GraphCurves.h"
#include "GraphSampler.h"
#include "GraphScale.h"

struct GraphViewState {
    GraphRange range = kFirstGraphRange;
    std::set<CurveId> hidden;           // curves the legend hid
    bool equalScales = false;           // a unit of y as long as a unit of x
    std::optional<long double> traceX;  // where the pointer traces the curves
    bool dark = false;
    // The x the sampling grid goes through: kept while the view pans by
    // whole pixels, so the same x values are sampled again; none after any
    // other move (the grid then starts at the range's left end).
    std::optional<long double> gridOrigin;

    bool IsHidden(CurveId id) const { return hidden.count(id) != 0; }
    // Hides a shown curve, shows a hidden one.
    void ToggleHidden(CurveId id);
    // Forgets the hidden curves that are gone.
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
    std::set<CurveId> hidden;          // drawn only as dim legend entries
    bool dark = false;
    std::optional<long double> traceX;
    std::vector<TraceValue> trace;  // at traceX, for each shown curve without an error

    bool IsHidden(CurveId id) const { return hidden.count(id) != 0; }
};

enum class HiddenCurves {
    InLegend,  // the view: a hidden curve stays in the legend, dimmed, to be shown again
    LeftOut,   // an export: a hidden curve is not there at all
};

// The curves sampled for a drawing of `size` at `pixelRatio` device pixels
// per unit (one sample per device pixel column), with the state's range,
// hidden curves, palette and trace.
GraphScene BuildScene(const CurveSet& curves, const GraphViewState& state, GraphSize size,
                      double pixelRatio, HiddenCurves hidden);

// The values at x of the scene's shown curves that have no error.
std::vector<TraceValue> ReadTrace(const GraphScene& scene, long double x);
