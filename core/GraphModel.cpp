/*
 * Turns the view's state and the curves into a scene: hidden curves are filtered or flagged, the
 * rest sampled, and the trace is read last, since it goes through the sampled curves.
 */
#include "GraphModel.h"

#include <cmath>

// erase returns 0 when the id was not hidden, and only then is it inserted.
void GraphViewState::ToggleHidden(CurveId id) {
    if (!hidden.erase(id)) hidden.insert(id);
}

void GraphViewState::KeepOnly(const CurveSet& curves) {
    std::erase_if(hidden, [&](CurveId id) { return curves.Find(id) == nullptr; });
}

GraphScene BuildScene(const CurveSet& curves, const GraphViewState& state, GraphSize size,
                      double pixelRatio, HiddenCurves hidden) {
    GraphScene scene;
    scene.range = state.range;
    scene.dark = state.dark;
    std::vector<Curve> drawn;
    // Runs parallel to drawn: with the second of three curves left out it holds 0 and 2, so the
    // third keeps its own line.
    std::vector<std::size_t> lines;
    for (std::size_t line = 0; line < curves.Curves().size(); ++line) {
        const Curve& curve = curves.Curves()[line];
        if (state.IsHidden(curve.id)) {
            if (hidden == HiddenCurves::LeftOut) continue;
            scene.hidden.insert(curve.id);
        }
        drawn.push_back(curve);
        lines.push_back(line);
    }
    const GraphMapping mapping(state.range, size.width, size.height);
    // Rounded up, so a width of 333 at ratio 1.5 gives 500 columns; the mapping itself stays in
    // unscaled units.
    const int columns = static_cast<int>(std::ceil(size.width * pixelRatio));
    const long double* origin = state.gridOrigin ? &*state.gridOrigin : nullptr;
    scene.curves = SampleCurves(drawn, mapping, mapping.Grid(std::max(columns, 2), origin), lines);
    if (state.traceX) {
        scene.traceX = state.traceX;
        scene.trace = ReadTrace(scene, *state.traceX);
    }
    return scene;
}

std::vector<TraceValue> ReadTrace(const GraphScene& scene, long double x) {
    std::vector<TraceValue> values;
    for (const SampledCurve& sampled : scene.curves) {
        if (scene.IsHidden(sampled.curve.id) || sampled.error) continue;
        values.push_back({sampled.curve.id, CurveValueAt(sampled.curve, x)});
    }
    return values;
}
