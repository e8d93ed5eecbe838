#include "PanRedraw.h"

#include <algorithm>
#include <cmath>

#include "CurveColumns.h"
#include "CurveKinds.h"

namespace {
long ChunkOf(long column) {
    return column >= 0 ? column / kDrawingChunk : -((-column + kDrawingChunk - 1) / kDrawingChunk);
}

bool SameCurve(const DrawnScene::DrawnCurve& a, const DrawnScene::DrawnCurve& b) {
    return a.curve.id == b.curve.id && a.curve.text == b.curve.text &&
           a.curve.relation == b.curve.relation && a.curve.colour == b.curve.colour &&
           a.curve.names == b.curve.names && a.hidden == b.hidden && a.drawn == b.drawn;
}

// A dashed curve's dashes are counted from where its path starts: moved,
// they are not where a whole paint puts them.
bool Dashed(const DrawnScene::DrawnCurve& c) {
    return c.drawn && !c.hidden && TraitsOf(c.curve.relation.kind).stroke == CurveStroke::Dashed;
}

bool SameCurves(const DrawnScene& before, const DrawnScene& now) {
    if (std::any_of(now.curves.begin(), now.curves.end(), Dashed)) return false;
    return std::equal(before.curves.begin(), before.curves.end(), now.curves.begin(),
                      now.curves.end(), SameCurve);
}

// Everything but the x range and where the grid starts.
bool SameDrawing(const DrawnScene& before, const DrawnScene& now) {
    const GraphRange &a = before.range, &b = now.range;
    const SampleGrid &g = before.grid, &h = now.grid;
    return before.size == now.size && before.pixelRatio == now.pixelRatio &&
           before.dark == now.dark && before.style == now.style && !before.shaded && !now.shaded &&
           a.yMin == b.yMin && a.yMax == b.yMax && a.logY == b.logY && a.logX == b.logX &&
           g.origin == h.origin && g.span == h.span && g.columns == h.columns &&
           g.logarithmic == h.logarithmic && SameCurves(before, now);
}

long double Scaled(long double x, bool logarithmic) {
    return logarithmic ? std::log10(x) : x;
}

// The device columns the drawing moved by, when the same x lies that many
// columns apart on both, to far below a pixel.
std::optional<long> WholeColumnsMoved(const DrawnScene& before, const DrawnScene& now) {
    const bool log = now.range.logX;
    const long double spanBefore = Scaled(before.range.xMax, log) - Scaled(before.range.xMin, log);
    const long double span = Scaled(now.range.xMax, log) - Scaled(now.range.xMin, log);
    if (!(std::fabs(spanBefore / span - 1) < 1e-12L)) return std::nullopt;
    const long shift = before.grid.first - now.grid.first;
    const long double moved = (Scaled(before.range.xMin, log) - Scaled(now.range.xMin, log)) /
                              span * now.size.width * now.pixelRatio;
    if (!(std::fabs(moved - shift) < 1e-6L) || std::labs(shift) >= now.grid.columns)
        return std::nullopt;
    return shift;
}

void Add(std::vector<ColumnSpan>& spans, long from, long to) {
    if (from < to) spans.push_back({from, to});
}

// The columns each drawn curve did not copy from the frame before, on the
// grid (absolute columns); none when a drawn curve kept no columns.
std::optional<std::vector<ColumnSpan>> ResampledColumns(const GraphScene& scene) {
    std::vector<ColumnSpan> spans;
    const long first = scene.grid.first, end = scene.grid.last + 1;
    for (const SampledCurve& curve : scene.curves) {
        if (scene.IsHidden(curve.curve.id) || curve.error || curve.pieces.empty()) continue;
        if (!curve.columns) return std::nullopt;
        const long copiedFirst = std::max(curve.columns->copiedFirst, first);
        const long copiedEnd = std::min(curve.columns->copiedEnd, end);
        if (copiedFirst >= copiedEnd) {
            Add(spans, first, end);
            continue;
        }
        Add(spans, first, copiedFirst);
        Add(spans, copiedEnd, end);
    }
    return spans;
}

// Whole chunks, with a column on each side for the segments that join a
// chunk to its neighbours and the reduction that reads them; then joined
// where they meet, cut to the drawing, from its left edge.
std::vector<ColumnSpan> ChunksFrom(std::vector<ColumnSpan> spans, const SampleGrid& grid) {
    for (ColumnSpan& span : spans) {
        span.from = ChunkOf(span.from) * kDrawingChunk - 2;
        span.to = (ChunkOf(span.to - 1) + 1) * kDrawingChunk + 2;
    }
    std::sort(spans.begin(), spans.end(),
              [](const ColumnSpan& a, const ColumnSpan& b) { return a.from < b.from; });
    std::vector<ColumnSpan> joined;
    for (const ColumnSpan& span : spans) {
        if (!joined.empty() && span.from <= joined.back().to)
            joined.back().to = std::max(joined.back().to, span.to);
        else
            joined.push_back(span);
    }
    std::vector<ColumnSpan> drawing;
    for (const ColumnSpan& span : joined)
        Add(drawing, std::max(span.from, grid.first) - grid.first,
            std::min(span.to, grid.last + 1) - grid.first);
    return drawing;
}
}  // namespace

std::vector<long double> ChunkStarts(const SampleGrid& grid) {
    std::vector<long double> starts;
    for (long chunk = ChunkOf(grid.first) + 1; chunk * kDrawingChunk <= grid.last; ++chunk)
        starts.push_back(grid.At(static_cast<long double>(chunk * kDrawingChunk)));
    return starts;
}

DrawnScene DrawnSceneOf(const GraphScene& scene, GraphSize size, double pixelRatio) {
    DrawnScene drawn{scene.range, scene.grid,  size, pixelRatio,
                     scene.dark,  scene.style, {},   scene.area.has_value()};
    for (const SampledCurve& curve : scene.curves)
        drawn.curves.push_back(
            {curve.curve, scene.IsHidden(curve.curve.id), !curve.error && !curve.pieces.empty()});
    return drawn;
}

std::optional<PanRedraw> RedrawAfterPan(const DrawnScene& before, const DrawnScene& now,
                                        const GraphScene& scene) {
    if (!SameDrawing(before, now)) return std::nullopt;
    const std::optional<long> shift = WholeColumnsMoved(before, now);
    if (!shift) return std::nullopt;
    std::optional<std::vector<ColumnSpan>> spans = ResampledColumns(scene);
    if (!spans) return std::nullopt;
    const SampleGrid &was = before.grid, &is = now.grid;
    // The exposed columns, and the chunks the edges cut, then and now:
    // their strokes were simplified without the points beyond the edge.
    Add(*spans, is.first, std::min(was.first, is.last + 1));
    Add(*spans, std::max(was.last + 1, is.first), is.last + 1);
    for (const long edge : {was.first, was.last, is.first, is.last}) Add(*spans, edge, edge + 1);
    return PanRedraw{*shift, ChunksFrom(std::move(*spans), is)};
}
