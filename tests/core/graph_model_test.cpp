// The graph view's model: curves that keep their identity and colour as the
// memo is edited, one state for the view and its exports, and sampling on a
// grid that a pan keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "GraphModel.h"

namespace {
using Lines = std::vector<std::string>;

// Which old line each new line's curve came from (-1: a new curve).
std::vector<int> Origins(const CurveSet& before, const CurveSet& after) {
    std::vector<int> origins;
    for (const Curve& curve : after.Curves()) {
        int origin = -1;
        for (std::size_t i = 0; i < before.Curves().size(); ++i)
            if (before.Curves()[i].id == curve.id) origin = static_cast<int>(i);
        origins.push_back(origin);
    }
    return origins;
}

std::vector<std::size_t> Colours(const CurveSet& curves) {
    std::vector<std::size_t> colours;
    for (const Curve& curve : curves.Curves()) colours.push_back(curve.colour);
    return colours;
}

const Lines kDefault = {"sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"};
}  // namespace

// Each edit the memo can make, from the default curves: which curves keep
// their identity.
TEST(CurveSet, FollowsEditsKeepingIdentity) {
    const struct {
        const char* edit;
        Lines after;
        std::vector<int> origins;
    } cases[] = {
        {"nothing", kDefault, {0, 1, 2, 3}},
        {"a new first line",
         {"", "sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"},
         {-1, 0, 1, 2, 3}},
        {"a line edited in place", {"sin(x)", "x^3/5+x^2", "logn(2,0;x)", "abs(x)"}, {0, 1, 2, 3}},
        {"the first line edited", {"tan(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"}, {0, 1, 2, 3}},
        {"a middle line removed", {"sin(x)", "logn(2,0;x)", "abs(x)"}, {0, 2, 3}},
        {"the last line removed", {"sin(x)", "x^3/5+x^2-x", "logn(2,0;x)"}, {0, 1, 2}},
        {"a line broken in two",
         {"sin(x)", "x^3/5", "+x^2-x", "logn(2,0;x)", "abs(x)"},
         {0, 1, -1, 2, 3}},
        {"two lines joined", {"sin(x)x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"}, {0, 2, 3}},
        {"a line added at the end",
         {"sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)", "tan(x)"},
         {0, 1, 2, 3, -1}},
        {"everything replaced", {"1", "2"}, {0, 1}},
        {"everything removed", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        const CurveSet before(kDefault);
        CurveSet after = before;
        after.Follow(c.after);
        EXPECT_EQ(Origins(before, after), c.origins);
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(after.Curves()[i].text, c.after[i]);
    }
}

TEST(CurveSet, ColoursStayWithTheirCurvesAndNewOnesTakeTheLeastUsed) {
    EXPECT_EQ(Colours(CurveSet(kDefault)), (std::vector<std::size_t>{0, 1, 2, 3}));
    const CurveSet ten(Lines(10, "x"));
    EXPECT_EQ(Colours(ten), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}))
        << "round the palette, as the memo's order";

    CurveSet curves(kDefault);
    curves.Follow({"tan(x)", "sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"});
    EXPECT_EQ(Colours(curves), (std::vector<std::size_t>{4, 0, 1, 2, 3}));
    curves.Follow({"tan(x)", "sin(x)", "logn(2,0;x)", "abs(x)"});
    curves.Follow({"tan(x)", "sin(x)", "logn(2,0;x)", "abs(x)", "1/x"});
    EXPECT_EQ(Colours(curves), (std::vector<std::size_t>{4, 0, 2, 3, 1})) << "the freed colour";
    std::set<CurveId> ids;
    for (const Curve& curve : curves.Curves()) ids.insert(curve.id);
    EXPECT_EQ(ids.size(), 5U) << "identities are never shared";
}

// Hide the cubic, then type tan(x) on a new first line: the cubic stays
// hidden, sin(x) stays shown, and no colour moves.
TEST(GraphViewState, HiddenStateFollowsTheCurveNotTheLine) {
    CurveSet curves(kDefault);
    GraphViewState state;
    const Curve cubic = curves.Curves()[1];
    state.ToggleHidden(cubic.id);
    for (const Lines& typed : {Lines{"", "sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"},
                               Lines{"t", "sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"},
                               Lines{"tan(x)", "sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)"}})
        curves.Follow(typed);
    const GraphScene scene = BuildScene(curves, state, {400, 300}, 1, HiddenCurves::InLegend);
    ASSERT_EQ(scene.curves.size(), 5U);
    EXPECT_FALSE(scene.IsHidden(scene.curves[1].curve.id)) << "sin(x)";
    EXPECT_TRUE(scene.IsHidden(scene.curves[2].curve.id)) << "the cubic";
    EXPECT_EQ(scene.curves[2].curve.colour, cubic.colour);
    EXPECT_EQ(scene.curves[1].curve.colour, 0U);

    curves.Follow({"tan(x)", "sin(x)", "logn(2,0;x)", "abs(x)"});
    state.KeepOnly(curves);
    EXPECT_TRUE(state.hidden.empty()) << "a deleted curve's state goes with it";
}

TEST(GraphScene, AnExportLeavesHiddenCurvesOutAndKeepsLineNumbers) {
    const CurveSet curves(Lines{"sin(x)", "exp(x*1000)", "y+1", "exp(x*20000)"});
    GraphViewState state;
    state.ToggleHidden(curves.Curves()[1].id);
    state.traceX = 1;
    const GraphScene view = BuildScene(curves, state, {400, 300}, 1, HiddenCurves::InLegend);
    ASSERT_EQ(view.curves.size(), 4U);
    ASSERT_EQ(view.trace.size(), 2U) << "the shown curves without an error";
    EXPECT_EQ(view.trace[0].id, curves.Curves()[0].id);
    EXPECT_EQ(view.trace[0].y, std::sin(1.0L));
    EXPECT_EQ(view.trace[1].id, curves.Curves()[3].id);
    EXPECT_FALSE(view.trace[1].y) << "exp(20000) overflows: no value";

    const GraphScene exported = BuildScene(curves, state, {400, 300}, 1, HiddenCurves::LeftOut);
    ASSERT_EQ(exported.curves.size(), 3U);
    EXPECT_EQ(exported.curves[1].curve.text, "y+1");
    EXPECT_EQ(exported.curves[1].line, 2U);
    ASSERT_TRUE(exported.curves[2].fault);
    EXPECT_EQ(exported.curves[2].fault->line, 3U) << "the fault names the curve's line";
    EXPECT_TRUE(exported.hidden.empty());
}

// Panning by whole pixels keeps the grid: the x values sampled again are
// the very same 80-bit values, and a fresh range's grid spans it end to end.
TEST(SampleGrid, APanByWholePixelsSamplesTheSameValues) {
    const CurveSet curves(Lines{"x*0"});
    GraphViewState state;
    state.range = {-1.1L, 2.3L, -1, 1};
    const GraphSize size{300, 200};
    const auto xs = [&] {
        std::set<long double> values;
        const GraphScene scene = BuildScene(curves, state, size, 1, HiddenCurves::LeftOut);
        for (const auto& piece : scene.curves[0].pieces)
            for (const GraphPoint& p : piece) values.insert(p.x);
        return values;
    };
    const std::set<long double> before = xs();
    ASSERT_EQ(before.size(), 301U);
    EXPECT_EQ(*before.begin(), state.range.xMin);
    EXPECT_NEAR(static_cast<double>(*before.rbegin()), 2.3, 1e-15);

    const GraphMapping mapping(state.range, size.width, size.height);
    state.gridOrigin = mapping.Grid(size.width).origin;
    for (int pan = 0; pan < 7; ++pan)
        state.range = PanByPixels(GraphMapping(state.range, size.width, size.height), -3, 0);
    const std::set<long double> after = xs();
    std::vector<long double> shared;
    std::set_intersection(before.begin(), before.end(), after.begin(), after.end(),
                          std::back_inserter(shared));
    EXPECT_EQ(shared.size(), 301U - 21U);
}

// One clamp for rows, shared by the sampler and the painter: far values
// and infinities land in a band a few heights off the drawing.
TEST(GraphMapping, RowsAreClampedToOneBand) {
    const GraphMapping mapping(kFirstGraphRange, 400, 300);
    EXPECT_EQ(mapping.ClampedRow(1e300L), -2400);
    EXPECT_EQ(mapping.ClampedRow(-1e4000L), 2400);
    EXPECT_EQ(mapping.ClampedRow(std::numeric_limits<long double>::infinity()), -2400);
    EXPECT_DOUBLE_EQ(mapping.ClampedRow(0), mapping.ToPixelY(0));
    const GraphMapping small(kFirstGraphRange, 50, 40);
    EXPECT_EQ(small.ClampedRow(1e30L), -800) << "at least 800 pixels away";
}
