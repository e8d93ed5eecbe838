/*
 * Builds the scene a view or an export draws from the curves and the view's state, and keeps that
 * state in step as curves go. BuildScene lists the curves to draw, samples them on one grid,
 * shades the area and ends in FollowViewState, which also works alone on a finished scene since it
 * samples nothing. Shading and the trace read the scene's curves and its hidden set, so both must
 * be filled before them. KeepWhatPixelsShow is a separate step afterwards that thins the sampled
 * pieces in place.
 */
#include "GraphModel.h"

#include <algorithm>
#include <cmath>

#include "ColumnBands.h"
#include "CurveKinds.h"
#include "KindAnswers.h"

void GraphViewState::ToggleHidden(CurveId id) {
    // erase returns how many ids it removed: 0 means the curve was shown, so it is now hidden.
    if (!hidden.erase(id)) hidden.insert(id);
}

void GraphViewState::ToggleDerivative(CurveId id) {
    if (!derivatives.erase(id)) derivatives.insert(id);
}

void GraphViewState::Pin(const PinnedPoint& point) {
    // A point is known by its curve and exact x; y is not compared, so pinning there again keeps
    // the first pin's y.
    for (const PinnedPoint& pin : pins)
        if (pin.curve == point.curve && pin.x == point.x) return;
    pins.push_back(point);
}

void GraphViewState::KeepOnly(const CurveSet& curves) {
    // Looked up through BaseCurve because the state may hold a derivative's id, which the curve
    // set does not list; such entries live as long as the curve they derive from.
    const auto gone = [&](CurveId id) { return curves.Find(BaseCurve(id)) == nullptr; };
    std::erase_if(hidden, gone);
    std::erase_if(derivatives, gone);
    std::erase_if(pins, [&](const PinnedPoint& pin) { return gone(pin.curve); });
    if (area && gone(area->curve)) area.reset();
}

namespace {
// The curves to draw, each followed by its derivative when that is drawn.
void ListDrawn(const CurveSet& curves, const GraphViewState& state, HiddenCurves hidden,
               GraphScene& scene, std::vector<Curve>& drawn, std::vector<std::size_t>& lines) {
    for (std::size_t line = 0; line < curves.Curves().size(); ++line) {
        const Curve& curve = curves.Curves()[line];
        std::vector<Curve> both{curve};
        if (state.derivatives.count(curve.id)) both.push_back(DerivativeOf(curve));
        for (const Curve& c : both) {
            // Tested for each id on its own, so a hidden curve can still have its derivative
            // drawn.
            if (state.IsHidden(c.id)) {
                if (hidden == HiddenCurves::LeftOut) continue;
                scene.hidden.insert(c.id);
            }
            drawn.push_back(c);
            lines.push_back(line);
        }
    }
}

// The samples of a curve from `from` to `to`, in pieces.
std::vector<std::vector<GraphPoint>> PiecesBetween(const SampledCurve& curve, long double from,
                                                   long double to) {
    std::vector<std::vector<GraphPoint>> pieces;
    for (const std::vector<GraphPoint>& piece : curve.pieces) {
        std::vector<GraphPoint> inside;
        // Both ends are included, but no point is made up at them: the outermost samples inside
        // bound the piece. Breaks between pieces are kept, so the shading does not bridge a jump.
        for (const GraphPoint& p : piece)
            if (p.x >= from && p.x <= to) inside.push_back(p);
        if (!inside.empty()) pieces.push_back(std::move(inside));
    }
    return pieces;
}

std::optional<GraphScene::ShadedArea> Shade(const GraphScene& scene, const AreaSpan& span) {
    for (const SampledCurve& curve : scene.curves) {
        if (curve.curve.id != span.curve || curve.error || scene.IsHidden(span.curve) ||
            !HasAnswer(curve.curve.relation.kind, CurveAnswer::Area))
            continue;
        // The span may run leftwards. From 5 to 2, the pieces are those from x = 2 to 5, while
        // AreaUnder still gets 5 and 2 in that order.
        const long double from = std::min(span.from, span.to), to = std::max(span.from, span.to);
        return GraphScene::ShadedArea{span, curve.curve.colour, PiecesBetween(curve, from, to),
                                      AreaUnder(curve.curve, span.from, span.to)};
    }
    return std::nullopt;
}
}  // namespace

namespace {
// A named object, so that the choice in BuildScene between it and the earlier scene's curves
// yields a reference; a temporary there would make the expression copy all those samples.
const std::vector<SampledCurve> kNoCurves;
}  // namespace

GraphScene BuildScene(const CurveSet& curves, const GraphViewState& state, GraphSize size,
                      double pixelRatio, HiddenCurves hidden, const WorkStopped& stopped,
                      const GraphScene* before, KeepColumns keep) {
    GraphScene scene;
    scene.range = state.range;
    scene.dark = state.dark;
    std::vector<Curve> drawn;
    std::vector<std::size_t> lines;
    ListDrawn(curves, state, hidden, scene, drawn, lines);
    const GraphMapping mapping(state.range, size.width, size.height);
    // Rounded up so that a partly covered device pixel has a column too: 333 wide at a ratio of
    // 1.5 is 499.5, hence 500 columns.
    const int columns = static_cast<int>(std::ceil(size.width * pixelRatio));
    const GridAnchor* anchor = state.gridAnchor ? &*state.gridAnchor : nullptr;
    scene.grid = mapping.Grid(std::max(columns, 2), anchor);
    scene.curves = SampleCurves(drawn, mapping, scene.grid, lines, stopped,
                                before != nullptr ? before->curves : kNoCurves, keep);
    // If the work stopped before the area's curve was sampled, Shade does not find it and the
    // scene has no area.
    if (state.area) scene.area = Shade(scene, *state.area);
    FollowViewState(scene, state);
    return scene;
}

// Leaves the range, the palette, the samples and the shaded area as BuildScene set them; a change
// to one of those needs a new scene.
void FollowViewState(GraphScene& scene, const GraphViewState& state) {
    // Hidden curves stay in a view's scene, dimmed; an export's has none.
    std::erase_if(scene.hidden, [&](CurveId id) { return !state.IsHidden(id); });
    for (const SampledCurve& curve : scene.curves)
        if (state.IsHidden(curve.curve.id)) scene.hidden.insert(curve.curve.id);
    // Pins of shown curves only (an export leaves its hidden curves out).
    const auto shown = [&](CurveId id) {
        return !scene.IsHidden(id) &&
               std::any_of(scene.curves.begin(), scene.curves.end(),
                           [&](const SampledCurve& c) { return c.curve.id == id; });
    };
    scene.pins.clear();
    for (const PinnedPoint& pin : state.pins)
        if (shown(pin.curve)) scene.pins.push_back(pin);
    scene.style = state.style;
    scene.traceX = state.traceX;
    // Replaced even when there is no trace, so that values of an earlier position do not linger.
    scene.trace = state.traceX ? ReadTrace(scene, *state.traceX) : std::vector<TraceValue>{};
}

// Expects the state's range, grid anchor and size to be those the scene was built with, or the
// columns would not match the samples. Only the pieces change: scene.grid still describes the
// denser grid.
void KeepWhatPixelsShow(GraphScene& scene, const GraphViewState& state, GraphSize size) {
    // Every other sample of the denser grid lies on this one, to the bit:
    // (2k × span) / (2n) is k × span / n.
    const GraphMapping mapping(state.range, size.width, size.height);
    const GridAnchor* anchor = state.gridAnchor ? &*state.gridAnchor : nullptr;
    const SampleGrid grid = mapping.Grid(std::max(size.width, 1), anchor);
    for (SampledCurve& curve : scene.curves)
        curve.pieces = KeepWhatColumnsShow(curve.pieces, mapping, grid);
}

std::vector<TraceValue> ReadTrace(const GraphScene& scene, long double x) {
    std::vector<TraceValue> values;
    for (const SampledCurve& sampled : scene.curves) {
        if (scene.IsHidden(sampled.curve.id) || sampled.error) continue;
        // Worked out from the curve itself at x, not read off its samples, so thinned pieces do
        // not change the trace.
        values.push_back({sampled.curve.id, TraceCurve(sampled.curve, x)});
    }
    return values;
}

// Returns copies that do not depend on the scene's lifetime: the pieces are duplicated, the kept
// columns shared through their pointer.
std::vector<SampledCurve> ShownCurves(const GraphScene& scene) {
    std::vector<SampledCurve> shown;
    for (const SampledCurve& curve : scene.curves)
        if (!scene.IsHidden(curve.curve.id) && !curve.error) shown.push_back(curve);
    return shown;
}
