// A pan samples only the columns it exposes, reusing the frame before's,
// and draws what a sampling from nothing draws, to the bit.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CurveColumns.h"
#include "GraphModel.h"
#include "PanRedraw.h"

namespace {
// Poles (tan, 1/x), edges (sqrt, logn), a curve crowded near 0, jumps, a
// fault on the right (exp overflows from x = 11,36) and a derivative.
const std::vector<std::string> kLines{"sin(x)",   "tan(x)",   "sqrt(x)",     "logn(2;x)",
                                      "sin(1/x)", "abs(x)/x", "exp(x*1000)", "x^3/5+x^2-x"};

void ExpectSamePoints(const SampledCurve& panned, const SampledCurve& fresh) {
    ASSERT_EQ(panned.pieces.size(), fresh.pieces.size());
    for (std::size_t p = 0; p < fresh.pieces.size(); ++p) {
        ASSERT_EQ(panned.pieces[p].size(), fresh.pieces[p].size()) << "piece " << p;
        for (std::size_t i = 0; i < fresh.pieces[p].size(); ++i) {
            // Bit for bit: == on the two coordinates (no NaN is drawn).
            EXPECT_EQ(panned.pieces[p][i].x, fresh.pieces[p][i].x) << "piece " << p << " #" << i;
            EXPECT_EQ(panned.pieces[p][i].y, fresh.pieces[p][i].y) << "piece " << p << " #" << i;
        }
    }
}

void ExpectSameScene(const GraphScene& panned, const GraphScene& fresh) {
    ASSERT_EQ(panned.curves.size(), fresh.curves.size());
    for (std::size_t c = 0; c < fresh.curves.size(); ++c) {
        const SampledCurve &a = panned.curves[c], &b = fresh.curves[c];
        SCOPED_TRACE(CurveLabel(b.curve));
        ExpectSamePoints(a, b);
        EXPECT_EQ(a.error, b.error);
        ASSERT_EQ(a.fault.has_value(), b.fault.has_value());
        if (b.fault) {
            EXPECT_EQ(a.fault->message, b.fault->message);
            EXPECT_EQ(a.fault->line, b.fault->line);
            EXPECT_EQ(a.faultX, b.faultX);
        }
    }
}

struct Pan {
    double dx;
    double dy;
};
}  // namespace

// Along x and y, short and long, back and forth, at one and two device
// pixels per pixel: after every pan the scene built on the one before is
// the scene built from nothing.
TEST(PanSampling, EveryPanDrawsWhatAFreshSamplingDraws) {
    const CurveSet curves(kLines);
    const std::vector<Pan> pans{{1, 0},  {3, 0},    {-7, 0}, {40, 0},   {0, 5},
                                {-2, 0}, {1000, 0}, {-1, 0}, {-250, 0}, {2, 0}};
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const GraphSize size{400, 300};
        GraphViewState state;
        state.derivatives.insert(curves.Curves()[0].id);
        const int columns = static_cast<int>(size.width * ratio);
        state.gridAnchor = GridAnchor::Of(GraphMapping(state.range, 400, 300).Grid(columns));
        GraphScene before = BuildScene(curves, state, size, ratio, HiddenCurves::InLegend, {},
                                       nullptr, KeepColumns::ForAPan);
        for (const Pan& pan : pans) {
            SCOPED_TRACE(testing::Message() << "pan " << pan.dx << ", " << pan.dy);
            state.range =
                PanByPixels(GraphMapping(state.range, size.width, size.height), pan.dx, pan.dy);
            GraphScene panned = BuildScene(curves, state, size, ratio, HiddenCurves::InLegend, {},
                                           &before, KeepColumns::ForAPan);
            const GraphScene fresh = BuildScene(curves, state, size, ratio, HiddenCurves::InLegend);
            ExpectSameScene(panned, fresh);
            before = std::move(panned);
        }
    }
}

// A pan by a few pixels samples the columns it exposes and the few after
// the new first column, until the budget the sampler carries meets the one
// the kept columns were sampled with; a vertical pan or a zoom samples all.
TEST(PanSampling, OnlyTheExposedColumnsAreSampled) {
    const CurveSet curves(std::vector<std::string>{"sin(x)"});
    const GraphSize size{800, 600};
    GraphViewState state;
    state.gridAnchor = GridAnchor::Of(GraphMapping(state.range, 800, 600).Grid(800));
    const GraphScene first = BuildScene(curves, state, size, 1, HiddenCurves::InLegend, {}, nullptr,
                                        KeepColumns::ForAPan);
    const auto sampled = [&](const GraphScene& scene) {
        return scene.curves.at(0).columns->sampled;
    };
    EXPECT_EQ(sampled(first), 801U);

    const auto pan = [&](double dx, double dy) {
        GraphViewState moved = state;
        moved.range = PanByPixels(GraphMapping(state.range, 800, 600), dx, dy);
        return BuildScene(curves, moved, size, 1, HiddenCurves::InLegend, {}, &first,
                          KeepColumns::ForAPan);
    };
    // Exposed on the right: the three new columns, and the new first column
    // with those after it until the budgets meet.
    EXPECT_LT(sampled(pan(-3, 0)), 3U + 100U);
    EXPECT_GE(sampled(pan(-3, 0)), 4U);
    // Exposed on the left: the same.
    EXPECT_LT(sampled(pan(3, 0)), 3U + 100U);
    EXPECT_EQ(sampled(pan(0, 1)), 801U);
    EXPECT_EQ(sampled(pan(900, 0)), 801U);
}

// Columns are kept for the view's next frame only, and only where they are
// light: not by an export, not for a crowded curve (tan(x*300): 24 points a column),
// not for more curves than kMostCurvesKept.
TEST(PanSampling, OnlyLightColumnsAreKeptAndOnlyWhenAsked) {
    const GraphSize size{400, 300};
    const GraphViewState state;
    const auto kept = [&](const std::vector<std::string>& lines, KeepColumns keep) {
        std::vector<bool> held;
        for (const SampledCurve& curve :
             BuildScene(CurveSet(lines), state, size, 1, HiddenCurves::InLegend, {}, nullptr, keep)
                 .curves)
            held.push_back(curve.columns != nullptr);
        return held;
    };
    EXPECT_EQ(kept({"sin(x)", "tan(x*300)"}, KeepColumns::ForAPan),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(kept({"sin(x)", "tan(x*300)"}, KeepColumns::No), (std::vector<bool>{false, false}));
    const std::vector<std::string> many(kMostCurvesKept + 1, "x");
    EXPECT_EQ(kept(many, KeepColumns::ForAPan), std::vector<bool>(many.size(), false));
}

// What a pan leaves to draw again: the columns it exposes, those the
// sampler did not copy and the chunks the edges cut, in whole chunks; and
// everything after anything but a pan along x of the same drawing.
TEST(PanRedraw, APanRedrawsWholeChunksAroundWhatItChanged) {
    const CurveSet curves(std::vector<std::string>{"sin(x)", "x^2"});
    const GraphSize size{800, 600};
    GraphViewState state;
    state.gridAnchor = GridAnchor::Of(GraphMapping(state.range, 800, 600).Grid(800));
    const GraphScene first = BuildScene(curves, state, size, 1, HiddenCurves::InLegend, {}, nullptr,
                                        KeepColumns::ForAPan);
    const DrawnScene drawn = DrawnSceneOf(first, size, 1);
    const auto pan = [&](double dx, double dy, const CurveSet& to) {
        GraphViewState moved = state;
        moved.range = PanByPixels(GraphMapping(state.range, 800, 600), dx, dy);
        const GraphScene scene = BuildScene(to, moved, size, 1, HiddenCurves::InLegend, {}, &first,
                                            KeepColumns::ForAPan);
        return RedrawAfterPan(drawn, DrawnSceneOf(scene, size, 1), scene);
    };
    const std::optional<PanRedraw> left = pan(-3, 0, curves);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->shift, -3);
    ASSERT_FALSE(left->columns.empty());
    long redrawn = 0;
    for (const ColumnSpan& span : left->columns) {
        EXPECT_LT(span.from, span.to);
        redrawn += span.to - span.from;
    }
    EXPECT_EQ(left->columns.back().to, 801);   // the exposed columns, on the right
    EXPECT_EQ(left->columns.front().from, 0);  // the left edge's chunk
    EXPECT_LT(redrawn, 400);
    EXPECT_EQ(pan(5, 0, curves)->shift, 5);

    EXPECT_FALSE(pan(0, 2, curves).has_value());
    EXPECT_FALSE(pan(-3, 0, CurveSet(std::vector<std::string>{"sin(x)", "x^3"})).has_value());
    EXPECT_FALSE(pan(900, 0, curves).has_value());
    DrawnScene darker = drawn;
    darker.dark = true;
    EXPECT_FALSE(RedrawAfterPan(darker, drawn, first).has_value());
}

// A piece's end is told from its bits: any NaN ends a piece, and every
// other value, the infinities and the smallest and largest among them, is
// a point.
TEST(PanSampling, OnlyANaNEndsAPiece) {
    using Limits = std::numeric_limits<long double>;
    for (const long double nan :
         {Limits::quiet_NaN(), -Limits::quiet_NaN(), Limits::signaling_NaN(), PieceEnd().x})
        EXPECT_TRUE(EndsPiece({nan, 0}));
    for (const long double x :
         {0.0L, -0.0L, 1.0L, -2.5L, Limits::denorm_min(), Limits::min(), Limits::max(),
          -Limits::max(), Limits::infinity(), -Limits::infinity()})
        EXPECT_FALSE(EndsPiece({x, 0})) << static_cast<double>(x);
}
