// Curves shared out between two threads: each sampled exactly as it is
// alone, in the memo's order, and a stop leaves a prefix. Run under
// ThreadSanitizer too (make test-thread).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "GraphSampler.h"

namespace {
const GraphMapping kMapping({-10, 10, -8, 8}, 800, 600);

void ExpectSameCurve(const SampledCurve& a, const SampledCurve& b) {
    EXPECT_EQ(a.curve.id, b.curve.id);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.error, b.error);
    ASSERT_EQ(a.fault.has_value(), b.fault.has_value());
    if (a.fault) {
        EXPECT_EQ(a.fault->kind, b.fault->kind);
        EXPECT_EQ(a.faultX, b.faultX);
    }
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    for (std::size_t p = 0; p < a.pieces.size(); ++p) {
        ASSERT_EQ(a.pieces[p].size(), b.pieces[p].size());
        for (std::size_t k = 0; k < a.pieces[p].size(); ++k) {
            EXPECT_EQ(a.pieces[p][k].x, b.pieces[p][k].x);  // bit for bit
            EXPECT_EQ(a.pieces[p][k].y, b.pieces[p][k].y);
        }
    }
}

// Light and heavy curves mixed, so that the threads take them in no fixed
// order: a fault, an engine error, a derivative and generated code among them.
std::vector<Curve> MixedCurves() {
    CurveSet set({"sin(x)", "tan(x*300)", "exp(x*10000)", "2*(", "x^3/5+x^2-x", "sqrt(x)",
                  "1/sin(x*50)", "abs(x)", "ln(x)", "tan(x*700)+x"});
    std::vector<Curve> curves = set.Curves();
    curves.push_back(DerivativeOf(curves[0]));
    return curves;
}
}  // namespace

TEST(SamplingThreads, EachCurveAsSampledAlone) {
    const std::vector<Curve> curves = MixedCurves();
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < curves.size(); ++i) lines.push_back(10 + i);
    const SampleGrid grid = kMapping.Grid(800);
    const std::vector<SampledCurve> together = SampleCurves(curves, kMapping, grid, lines);
    ASSERT_EQ(together.size(), curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        SCOPED_TRACE(curves[i].text);
        const std::vector<SampledCurve> alone =
            SampleCurves({curves[i]}, kMapping, grid, {lines[i]});
        ExpectSameCurve(together[i], alone.at(0));
    }
    EXPECT_TRUE(together[2].fault) << "exp(x*10000) overflows";
    EXPECT_TRUE(together[3].error) << "2*( does not compile";
}

TEST(SamplingThreads, AStopLeavesTheCurvesBeforeTheFirstLeftOut) {
    const std::vector<Curve> curves = MixedCurves();
    const SampleGrid grid = kMapping.Grid(800);
    for (const int allowed : {0, 1, 4}) {
        SCOPED_TRACE(allowed);
        std::atomic<int> asked{0};
        const std::vector<SampledCurve> sampled =
            SampleCurves(curves, kMapping, grid, {}, [&] { return asked++ >= allowed; });
        EXPECT_LE(sampled.size(), static_cast<std::size_t>(allowed));
        if (allowed == 0) {
            EXPECT_TRUE(sampled.empty());
        }
        for (std::size_t i = 0; i < sampled.size(); ++i)
            ExpectSameCurve(sampled[i], SampleCurves({curves[i]}, kMapping, grid, {i}).at(0));
    }
}

// Both threads reuse the columns of the frame before (read by either,
// written by neither) and draw what a sampling from nothing draws.
TEST(SamplingThreads, APanReusesTheFrameBeforeOnBothThreads) {
    const std::vector<Curve> curves = MixedCurves();
    const SampleGrid grid = kMapping.Grid(800);
    const GridAnchor anchor = GridAnchor::Of(grid);
    const std::vector<SampledCurve> before =
        SampleCurves(curves, kMapping, grid, {}, {}, {}, KeepColumns::ForAPan);
    const GraphMapping panned(PanByPixels(kMapping, -5, 0), 800, 600);
    const SampleGrid moved = panned.Grid(800, &anchor);
    const std::vector<SampledCurve> reused = SampleCurves(curves, panned, moved, {}, {}, before);
    const std::vector<SampledCurve> fresh = SampleCurves(curves, panned, moved);
    ASSERT_EQ(reused.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(curves[i].text);
        ExpectSameCurve(reused[i], fresh[i]);
    }
}
