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
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const Curve& curve = after.Curves()[i];
            EXPECT_EQ(curve.text, c.after[i]);
            // What is sampled is the line as read now, not as first read.
            EXPECT_EQ(curve.relation, ReadCurveLine(c.after[i]));
            EXPECT_EQ(curve.relation.components, Lines{c.after[i]});
        }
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
    state.gridAnchor = GridAnchor::Of(mapping.Grid(size.width));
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

// A curve's derivative is drawn after it, as its slope, with a gap where
// the curve is not differentiable; it follows its curve across edits and
// goes with it, as do the curve's pinned labels.
TEST(GraphScene, ADerivativeFollowsItsCurve) {
    CurveSet curves(Lines{"x^3/5+x^2-x", "abs(x)"});
    GraphViewState state;
    for (const Curve& c : curves.Curves()) state.ToggleDerivative(c.id);
    state.Pin({curves.Curves()[1].id, 0, 0});
    state.Pin({curves.Curves()[1].id, 0, 0});
    EXPECT_EQ(state.pins.size(), 1U) << "a point is pinned once";

    GraphScene scene = BuildScene(curves, state, {400, 300}, 1, HiddenCurves::LeftOut);
    ASSERT_EQ(scene.curves.size(), 4U);
    const SampledCurve& slope = scene.curves[1];
    EXPECT_EQ(CurveLabel(slope.curve), "d/dx x^3/5+x^2-x");
    EXPECT_EQ(slope.line, 0U);
    EXPECT_EQ(BaseCurve(slope.curve.id), curves.Curves()[0].id);
    ASSERT_FALSE(slope.pieces.empty());
    for (const GraphPoint& p : slope.pieces.front()) {
        const long double exact = 3 * p.x * p.x / 5 + 2 * p.x - 1;
        ASSERT_NEAR(static_cast<double>(p.y), static_cast<double>(exact),
                    1e-15 + 1e-15 * std::fabs(static_cast<double>(exact)));
    }
    const SampledCurve& sign = scene.curves[3];
    ASSERT_EQ(sign.pieces.size(), 2U) << "abs has no slope at 0";
    for (const GraphPoint& p : sign.pieces[0]) ASSERT_EQ(p.y, -1);
    for (const GraphPoint& p : sign.pieces[1]) ASSERT_EQ(p.y, 1);

    curves.Follow({"tan(x)", "x^3/5+x^2-x", "abs(x)"});  // a line above
    curves.Follow({"tan(x)", "x^3/5+x^2-x"});            // abs(x) gone
    state.KeepOnly(curves);
    EXPECT_TRUE(state.pins.empty());
    scene = BuildScene(curves, state, {400, 300}, 1, HiddenCurves::LeftOut);
    ASSERT_EQ(scene.curves.size(), 3U);
    EXPECT_EQ(CurveLabel(scene.curves[2].curve), "d/dx x^3/5+x^2-x");
    EXPECT_EQ(scene.curves[2].line, 1U);
}

// The shaded area: the curve's samples between its ends, and its value.
TEST(GraphScene, ShadesTheAreaBetweenItsEnds) {
    const CurveSet curves(Lines{"sin(x)"});
    GraphViewState state;
    const long double pi = 3.14159265358979323846264338327950288L;
    state.area = AreaSpan{curves.Curves()[0].id, pi, 0};
    const GraphScene scene = BuildScene(curves, state, {400, 300}, 1, HiddenCurves::LeftOut);
    ASSERT_TRUE(scene.area);
    ASSERT_TRUE(scene.area->area.value);
    EXPECT_NEAR(static_cast<double>(*scene.area->area.value), -2, 1e-17);
    ASSERT_EQ(scene.area->pieces.size(), 1U);
    for (const GraphPoint& p : scene.area->pieces[0]) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, pi);
    }
    EXPECT_GT(scene.area->pieces[0].size(), 30U) << "every sample in between";
}

// The point a pointer snaps to: the nearest within the radius, in pixels.
TEST(GraphPoints, NearestPointIsWithinTheRadius) {
    const GraphMapping mapping({-10, 10, -10, 10}, 200, 200);  // 10 px per unit
    const std::vector<PointOfInterest> points = {
        {1, 0, PointKind::Root, 0, 0, 0, 0},
        {1, 0, PointKind::Maximum, 0, 0, 1, 0},
    };
    EXPECT_EQ(NearestPoint(points, mapping, 100, 100, 8), 0U);
    EXPECT_EQ(NearestPoint(points, mapping, 106, 103, 8), 1U) << "nearer the second";
    EXPECT_FALSE(NearestPoint(points, mapping, 100, 110, 8)) << "10 px from both";
    EXPECT_FALSE(NearestPoint({}, mapping, 100, 100, 8));
}
