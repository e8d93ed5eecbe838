// The graph view's cost: one pan frame (sampling every curve at each device
// pixel column, then drawing) at 1600 × 1000 device pixels. A keystroke with
// the view open is measured with the other keystrokes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "GraphPainter.h"
#include "GraphPoints.h"

namespace {
const std::vector<std::string> kDefaultFunctions = {"sin(x)", "x^3/5+x^2-x", "logn(2,0;x)",
                                                    "abs(x)"};

std::vector<std::string> TwentyFunctions() {
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i)
        for (const std::string& f : kDefaultFunctions) lines.push_back(f + "+" + std::to_string(i));
    return lines;
}

constexpr GraphSize kFrame{1600, 1000};

// The view dragged one pixel further, as a pan is: on the grid it sampled.
void PanOnePixel(GraphViewState& view) {
    const GraphMapping mapping(view.range, kFrame.width, kFrame.height);
    if (!view.gridAnchor) view.gridAnchor = GridAnchor::Of(mapping.Grid(kFrame.width));
    view.range = PanByPixels(mapping, 1, 0);
}

void GraphPanFrame(benchmark::State& state, const std::vector<std::string>& lines) {
    const QSize size(kFrame.width, kFrame.height);
    QImage image(size, QImage::Format_RGB32);
    const CurveSet curves(lines);
    GraphViewState view;
    for (auto _ : state) {
        PanOnePixel(view);
        const GraphScene scene = BuildScene(curves, view, kFrame, 1, HiddenCurves::InLegend);
        QPainter painter(&image);
        PaintGraph(painter, QSizeF(size), scene);
    }
}
BENCHMARK_CAPTURE(GraphPanFrame, default_4_curves, kDefaultFunctions)
    ->Unit(benchmark::kMillisecond);

// The sampling part of a pan frame alone, to tell it from the drawing.
void GraphSampling(benchmark::State& state, const std::vector<std::string>& lines) {
    const CurveSet curves(lines);
    GraphViewState view;
    for (auto _ : state) {
        PanOnePixel(view);
        benchmark::DoNotOptimize(BuildScene(curves, view, kFrame, 1, HiddenCurves::InLegend));
    }
}
BENCHMARK_CAPTURE(GraphSampling, default_4_curves, kDefaultFunctions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphPanFrame, 20_curves, TwentyFunctions())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphSampling, 20_curves, TwentyFunctions())->Unit(benchmark::kMillisecond);

// A pan's sampling as the view's worker does it: on the scene before, whose
// columns the pan keeps.
void GraphPanSampling(benchmark::State& state, const std::vector<std::string>& lines) {
    const CurveSet curves(lines);
    GraphViewState view;
    GraphScene before = BuildScene(curves, view, kFrame, 1, HiddenCurves::InLegend, {}, nullptr,
                                   KeepColumns::ForAPan);
    for (auto _ : state) {
        PanOnePixel(view);
        GraphScene scene = BuildScene(curves, view, kFrame, 1, HiddenCurves::InLegend, {}, &before,
                                      KeepColumns::ForAPan);
        benchmark::DoNotOptimize(scene);
        before = std::move(scene);
    }
}
BENCHMARK_CAPTURE(GraphPanSampling, 20_curves, TwentyFunctions())->Unit(benchmark::kMillisecond);

// Twenty curves that turn faster than the pixels show: tan(x*100*i).
std::vector<std::string> TwentyCrowdedTangents() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) lines.push_back("tan(x*100*" + std::to_string(i) + ")");
    return lines;
}
BENCHMARK_CAPTURE(GraphSampling, crowded_20_tan, TwentyCrowdedTangents())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphPanFrame, crowded_20_tan, TwentyCrowdedTangents())
    ->Unit(benchmark::kMillisecond);

// The points of interest of the default curves and tan(x) over the first
// view at 1600 columns (roots, extrema, y-axis points and the meetings of
// every pair), from curves already sampled for the frame: what the view's
// worker does after each frame.
void GraphPoints(benchmark::State& state) {
    std::vector<std::string> lines = kDefaultFunctions;
    lines.push_back("tan(x)");
    const GraphMapping mapping(kFirstGraphRange, kFrame.width, kFrame.height);
    const SampleGrid grid = mapping.Grid(kFrame.width);
    const std::vector<SampledCurve> sampled = SampleCurves(CurveSet(lines).Curves(), mapping, grid);
    for (auto _ : state) benchmark::DoNotOptimize(FindPointsOfInterest(sampled, mapping, grid));
}
BENCHMARK(GraphPoints)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The drawing part of a frame alone, the scene sampled once.
void GraphPaintOnly(benchmark::State& state, const std::vector<std::string>& lines) {
    const QSize size(kFrame.width, kFrame.height);
    QImage image(size, QImage::Format_RGB32);
    const CurveSet curves(lines);
    const GraphScene scene =
        BuildScene(curves, GraphViewState{}, kFrame, 1, HiddenCurves::InLegend);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintGraph(painter, QSizeF(size), scene);
    }
}
BENCHMARK_CAPTURE(GraphPaintOnly, no_curves, std::vector<std::string>{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphPaintOnly, default_4_curves, kDefaultFunctions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphPaintOnly, 20_curves, TwentyFunctions())->Unit(benchmark::kMillisecond);
}  // namespace
