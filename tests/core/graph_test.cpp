// The graph view's geometry and sampling, without a toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "FormatResult.h"
#include "GraphModel.h"
#include "GraphSampler.h"
#include "GraphScale.h"
#include "KindAnswers.h"

namespace {
// These tests drive the graph's scales and its curve sampler with plain numbers and compare the
// results with values that can be worked out by hand. The helpers come first: two judge a tick
// step independently of the code under test, and the others turn text lines into sampled curves
// and walk their strokes. Text passes through a CurveSet to SampleCurves, on a GraphMapping and
// the grid that mapping gives for the same width. The scale tests then cover mapping, ticks,
// zooming and panning; the sampler tests cover breaks, dense curves, point order, faults, engine
// errors and the trace value. No state is shared between tests beyond constants.
bool IsNiceStep(long double step) {
    // The 1e-12 nudge matters for exact powers of ten: if log10 of 0.001 came out a hair under -3,
    // floor would give -4 and the mantissa would be 10, which the list below does not hold.
    const long double power = std::pow(10.0L, std::floor(std::log10(step) + 1e-12L));
    const long double mantissa = step / power;
    for (const long double nice : {1.0L, 2.0L, 5.0L})
        if (std::fabs(mantissa - nice) < 1e-9L) return true;
    return false;
}

// The largest of 1, 2 or 5 × 10^k below `step`, found by trying them all.
long double LargestNiceStepBelow(long double step) {
    // Starting from 0 means "none found". The powers tried reach far beyond the steps asked for
    // here, which run from about 1e-7 to 1e8.
    long double best = 0;
    for (int k = -20; k <= 20; ++k)
        for (const long double m : {1.0L, 2.0L, 5.0L}) {
            const long double candidate = m * std::pow(10.0L, static_cast<long double>(k));
            // The relative margin keeps `step` itself out even when the candidate rounds slightly
            // below it, so 0.1 gives 0.05 and not 0.1 again.
            if (candidate < step * (1 - 1e-9L)) best = std::max(best, candidate);
        }
    return best;
}

// Every piece of every curve, as consecutive pairs of points.
template <class Check>
void ForEachSegment(const SampledCurve& curve, Check check) {
    // Pairs are taken within one piece, never across the gap between two. A piece of a single
    // point gives no pair, so checks made through here say nothing about it; the piece counts do.
    for (const auto& piece : curve.pieces)
        for (std::size_t i = 1; i < piece.size(); ++i) check(piece[i - 1], piece[i]);
}

std::vector<SampledCurve> SampleLines(const std::vector<std::string>& lines,
                                      const GraphRange& range, int width = 800) {
    // The height follows the width at 4:3, so 800 gives 600 and 400 gives 300. The grid must be
    // asked for the same width as the mapping to have one step per pixel column.
    const GraphMapping mapping(range, width, width * 3 / 4);
    return SampleCurves(CurveSet(lines).Curves(), mapping, mapping.Grid(width));
}

SampledCurve Sample(const std::string& line, const GraphRange& range = kFirstGraphRange) {
    // front() relies on each line giving one sampled curve, even a line that cannot be read.
    return SampleLines({line}, range).front();
}

Curve FunctionOfX(const std::string& text) {
    // A single curve made without a CurveSet, for the tests that evaluate one curve at one x and
    // need neither a range nor a grid.
    return MakeCurve(1, text, 0);
}
}  // namespace

TEST(GraphScale, MappingRoundTripsAndCorners) {
    const GraphMapping mapping(kFirstGraphRange, 800, 600);
    EXPECT_DOUBLE_EQ(mapping.ToPixelX(-20), 0);
    // The first range runs from -20 to 12.7 across and from -11.8 to 15 upwards. Rows count
    // downwards, so the largest y is row 0 and the smallest is row 600.
    EXPECT_DOUBLE_EQ(mapping.ToPixelX(12.7L), 800);
    EXPECT_DOUBLE_EQ(mapping.ToPixelY(15), 0);
    EXPECT_DOUBLE_EQ(mapping.ToPixelY(-11.8L), 600);
    for (const long double x : {-20.0L, -3.25L, 0.0L, 7.0L})
        EXPECT_NEAR(static_cast<double>(mapping.FromPixelX(mapping.ToPixelX(x))),
                    static_cast<double>(x), 1e-12);
}

// Over zoom levels from a millionth to a billion: ticks at 1, 2 or 5 × 10^k,
// at least the asked spacing apart, and the next finer step would not be.
TEST(GraphScale, TicksAtEveryZoom) {
    for (const long double span : {1e-6L, 0.003L, 1.0L, 32.7L, 750.0L, 1e9L}) {
        SCOPED_TRACE(static_cast<double>(span));
        const long double step = TickStep(span, 800, 70);
        // For a span of 32.7, 70 pixels cover 2.86 units, so the step must be 5, which is 122
        // pixels. The next finer step, 2, would put ticks 49 pixels apart, under the 70 asked.
        EXPECT_TRUE(IsNiceStep(step)) << static_cast<double>(step);
        EXPECT_GE(step * 800 / span, 70 * (1 - 1e-9L));
        EXPECT_LT(LargestNiceStepBelow(step) * 800 / span, 70) << "a finer step would do";
        // The interval straddles zero with uneven ends, so that neither end is a tick by design:
        // for 32.7 it runs from -10.9 to 21.8. The slack of 1e-9 of a step allows for rounding at
        // the ends.
        const std::vector<long double> ticks = TickValues(-span / 3, span * 2 / 3, step);
        ASSERT_FALSE(ticks.empty());
        EXPECT_GE(ticks.front(), -span / 3 - step * 1e-9L);
        EXPECT_LE(ticks.back(), span * 2 / 3 + step * 1e-9L);
    }
    EXPECT_EQ(TickValues(-1, 1, 0.5L), (std::vector<long double>{-1, -0.5L, 0, 0.5L, 1}))
        << "zero exactly, never k × step rounding near it";
}

// Ticks are counted by whole numbers: where k × step is past 2^62 (a
// range far narrower than its centre's 80-bit steps) there are none, rather
// than a count that never moves on; and never more than kMostTicks.
TEST(GraphScale, TicksAreBoundedForAnyRange) {
    const long double two62 = 4611686018427387904.0L;
    // At 2^65 a long double has no room for a step of 1: adding it gives the same number back, so
    // a loop that added the step would not end.
    EXPECT_TRUE(TickValues(8 * two62, 8 * two62 + 64, 1).empty()) << "2^65, steps of 8";
    EXPECT_EQ(TickValues(two62 / 2, two62 / 2 + 3, 1).size(), 4U) << "2^61 counts by ones";
    // Too many ticks give an empty list, not a shortened one. 10001 ticks are still accepted
    // below.
    EXPECT_TRUE(TickValues(0, 1, 1e-5L).empty()) << "100001 ticks";
    EXPECT_EQ(TickValues(0, 1, 1e-4L).size(), 10001U);
    // The range divided by the step is about 1e8000, which overflows a long double to infinity;
    // the count has to be refused before it is converted to a whole number.
    EXPECT_TRUE(TickValues(-1e4000L, 1e4000L, 1e-4000L).empty());
}

// A span holds at least 2^24 values at its centre: zooming in near 3·10^6
// stops there, with ticks whose labels (15 digits) are all different.
TEST(GraphScale, ZoomingInStopsWhereTicksStayDistinct) {
    EXPECT_EQ(NarrowestSpanAt(0), kNarrowestSpan);
    // An 80-bit value has 64 significant bits, so between 2^21 and 2^22 neighbours lie 2^(21-63) =
    // 2^-42 apart.
    EXPECT_EQ(NarrowestSpanAt(3e6L), kLeastValuesInSpan * 0x1p-42L) << "2^21 < 3e6 < 2^22";
    // These ends differ, but by only some nine representable steps, far fewer than the least
    // number of values. The span of 1e-11 further down holds about 9e7 of them and passes.
    EXPECT_FALSE(DrawableSpan(1, 1.000000000000000001L));
    EXPECT_FALSE(DrawableSpan(-1e4932L, 1e4932L)) << "the span overflows";
    EXPECT_FALSE(DrawableSpan(-1e4931L, 0)) << "its pixel arithmetic would";
    EXPECT_TRUE(DrawableSpan(-1e4899L, 0));
    EXPECT_TRUE(std::isfinite(TickStep(1e4900L, 800, 40)));
    EXPECT_FALSE(DrawableSpan(1, INFINITY));
    EXPECT_TRUE(DrawableSpan(1, 1 + 1e-11L));
    EXPECT_TRUE(DrawableSpan(-1e-12L, 0));

    // From a span of 2, the limit of about 3.8e-6 is reached after some 81 notches of 0.85. The
    // remaining notches try to go further and must leave a range that can still be drawn, near the
    // same width.
    GraphRange range{3e6L - 1, 3e6L + 1, -1, 1};
    for (int notch = 0; notch < 400; ++notch)
        range = ZoomAround(GraphMapping(range, 800, 600), 0.85L, 400, 300);
    EXPECT_TRUE(DrawableSpan(range.xMin, range.xMax));
    EXPECT_NEAR(static_cast<double>(range.xMax - range.xMin),
                static_cast<double>(NarrowestSpanAt(3e6L)), 1e-9);
    const long double step = TickStep(range.xMax - range.xMin, 800, 40);
    const std::vector<long double> ticks = TickValues(range.xMin, range.xMax, step);
    ASSERT_GE(ticks.size(), 2U);
    // A set drops duplicates, so equal sizes prove the labels distinct. Here the step is about
    // 2e-7 at 3000000, which needs 14 digits, within the 15 that a label has.
    std::set<std::string> labels;
    for (const long double tick : ticks) labels.insert(FormatResult(tick));
    EXPECT_EQ(labels.size(), ticks.size());
}

TEST(GraphScale, MovesKeepWhatTheyShould) {
    const GraphMapping mapping(kFirstGraphRange, 800, 600);
    // The factor multiplies the span: 0.5 turns 32.7 into 16.35. The pixel passed in is the fixed
    // point, so (2, 3) has to keep its column and row.
    const GraphRange zoomed = ZoomAround(mapping, 0.5L, mapping.ToPixelX(2), mapping.ToPixelY(3));
    const GraphMapping after(zoomed, 800, 600);
    EXPECT_NEAR(after.ToPixelX(2), mapping.ToPixelX(2), 1e-9) << "the point stays put";
    EXPECT_NEAR(after.ToPixelY(3), mapping.ToPixelY(3), 1e-9);
    EXPECT_NEAR(static_cast<double>(zoomed.xMax - zoomed.xMin), 16.35, 1e-12);
    // 80 of 800 pixels are 3.27 units. Moving the content right brings smaller x values into view,
    // so xMin goes down.
    const GraphRange panned = PanByPixels(mapping, 80, 0);
    EXPECT_NEAR(static_cast<double>(panned.xMin), -20 - 3.27, 1e-12)
        << "content follows the pointer";
    // The top left quarter of the drawing: xMax becomes -20 + 16.35 = -3.65 and yMin becomes 15 -
    // 13.4 = 1.6. A rectangle one pixel wide, as below, leaves the range exactly as it was.
    const GraphRange box = ZoomToPixelRect(mapping, 0, 0, 400, 300);
    EXPECT_NEAR(static_cast<double>(box.xMax), -3.65, 1e-12);
    EXPECT_NEAR(static_cast<double>(box.yMin), 1.6, 1e-12);
    EXPECT_EQ(ZoomToPixelRect(mapping, 10, 10, 11, 200), kFirstGraphRange) << "too thin";
    const GraphRange equal = WithEqualScales(mapping);
    EXPECT_NEAR(static_cast<double>((equal.yMax - equal.yMin) / 600),
                static_cast<double>((equal.xMax - equal.xMin) / 800), 1e-15);
    // The factor alone would give a span of about 3e-19; the narrowest span holds instead, with a
    // little slack for rounding.
    const GraphRange tiny = ZoomAround(mapping, 1e-20L, 400, 300);
    EXPECT_GE(tiny.xMax - tiny.xMin, kNarrowestSpan * (1 - 1e-5L));
}

// The sampler breaks the line where the curve jumps or has no value, and
// nowhere else.
TEST(GraphSampler, BreaksAtPolesStepsAndGaps) {
    const GraphRange around{-5, 5, -10, 10};
    EXPECT_EQ(Sample("tan(x)", around).pieces.size(), 5U) << "poles at ±π/2 and ±3π/2";
    EXPECT_EQ(Sample("1/x", around).pieces.size(), 2U);
    EXPECT_EQ(Sample("int(x)", around).pieces.size(), 11U) << "-5 and 5 alone, 0 on (-1;1)";
    EXPECT_EQ(Sample("sign(x)", around).pieces.size(), 3U);
    ForEachSegment(Sample("tan(x)", around), [](GraphPoint a, GraphPoint b) {
        // Dividing by π and rounding numbers the branches of the tangent: 1.5 gives 0 and 1.6
        // gives 1, as the pole at π/2 lies between. Both ends of a stroke must have the same
        // number.
        EXPECT_EQ(std::round(a.x / std::acos(-1.0L)), std::round(b.x / std::acos(-1.0L)))
            << "a stroke across a pole at " << static_cast<double>(a.x);
    });
    ForEachSegment(Sample("1/x", around), [](GraphPoint a, GraphPoint b) {
        EXPECT_EQ(a.x < 0, b.x < 0) << "a stroke across x = 0";
    });
    ForEachSegment(Sample("int(x)", around), [](GraphPoint a, GraphPoint b) {
        EXPECT_EQ(a.y, b.y) << "a stroke across a step at " << static_cast<double>(b.x);
    });
    ForEachSegment(Sample("sign(x)", around),
                   [](GraphPoint a, GraphPoint b) { EXPECT_EQ(a.y, b.y); });
    const SampledCurve root = Sample("sqrt(x)", around);
    ForEachSegment(root, [](GraphPoint a, GraphPoint) { EXPECT_GE(a.x, 0); });
    EXPECT_EQ(root.pieces.size(), 1U);
    // A grid step is 0.0125 here, so the piece has to start within a hundredth of a step or so of
    // 0.
    EXPECT_LT(root.pieces.front().front().x, 1e-4L) << "drawn up to the edge of its domain";
    EXPECT_FALSE(root.fault);
    const SampledCurve logarithm = Sample("logn(2;x)", around);
    ASSERT_EQ(logarithm.pieces.size(), 1U);
    // A value below -12 means x is under 2^-12, about 0.00024, although the range's bottom is at
    // -10.
    EXPECT_LT(logarithm.pieces.front().front().y, -12) << "down towards 0, past the bottom";
    // x^2 reaches 25 at the ends, well above the top at 10: leaving the visible rows is no reason
    // to break the line.
    for (const char* smooth : {"x^2", "sin(x)"}) {
        EXPECT_EQ(Sample(smooth, around).pieces.size(), 1U) << smooth;
    }
}

// A curve far denser than the pixels shows, in every column, the band of
// values it takes there: sin(x*1000) turns 16 times a column; each column
// reaches well towards -1 and 1, and on average close to them (no beat
// where the grid's samples alias).
TEST(GraphSampler, ADenseCurveShowsItsWholeBandInEveryColumn) {
    // A column is 0.05 wide, in which x*1000 advances 50 radians: about 8 full periods, or 16
    // turning points.
    const GraphRange range{-10, 10, -2, 2};
    const GraphMapping mapping(range, 400, 300);
    const SampleGrid grid = mapping.Grid(400);
    const SampledCurve curve =
        SampleCurves(CurveSet({"sin(x*1000)"}).Curves(), mapping, grid).front();
    // Each bound starts at the opposite extreme, so a column that receives no point fails both
    // checks below.
    std::vector<long double> low(400, 2), high(400, -2);
    for (const auto& piece : curve.pieces)
        for (const GraphPoint& p : piece) {
            // The right end, x = 10, computes to column 400, one past the last, so it is clamped
            // to 399.
            const auto column = static_cast<std::size_t>(std::clamp(
                static_cast<long>(std::floor((p.x - range.xMin) / (range.xMax - range.xMin) * 400)),
                0L, 399L));
            low[column] = std::min(low[column], p.y);
            high[column] = std::max(high[column], p.y);
        }
    // The limits for single columns are loose, at half the height; the mean of all 400 is held to
    // 1.9 of 2, so a few short columns pass but a regular pattern of them does not.
    long double reach = 0;
    for (std::size_t column = 0; column < 400; ++column) {
        EXPECT_LT(low[column], -0.5L) << "column " << column;
        EXPECT_GT(high[column], 0.5L) << "column " << column;
        reach += high[column] - low[column];
    }
    EXPECT_GT(reach / 400, 1.9L) << "the band's mean height, of 2";
}

// A piece's points go left to right, bands and poles included, on linear
// and log axes: the drawing and the legend's placement find the points
// near a column by halving.
TEST(GraphSampler, EveryPieceGoesLeftToRight) {
    const std::vector<std::string> lines{"sin(x*1000)", "tan(x)",   "sin(1/x)", "tan(x*300)",
                                         "sqrt(x)",     "abs(x)/x", "floor(x)"};
    for (const bool logX : {false, true}) {
        GraphViewState state;
        state.range =
            logX ? GraphRange{0.01L, 100, -5, 5, true, false} : GraphRange{-10, 10, -5, 5};
        const GraphScene scene =
            BuildScene(CurveSet(lines), state, {400, 300}, 2, HiddenCurves::LeftOut);
        // Comparing with < lets neighbours share an x, as the points of a vertical stroke may;
        // what fails is a step back to the left.
        for (const SampledCurve& curve : scene.curves)
            for (const auto& piece : curve.pieces)
                EXPECT_TRUE(std::is_sorted(
                    piece.begin(), piece.end(),
                    [](const GraphPoint& a, const GraphPoint& b) { return a.x < b.x; }))
                    << curve.curve.text << (logX ? " on a log x axis" : "");
    }
}

// exp(x*1000) is drawn up to where it overflows; the fault is the curve's
// own, with its first x.
TEST(GraphSampler, AFaultIsAGapAndTheLegendSaysWhere) {
    const SampledCurve curve = Sample("exp(x*1000)");
    ASSERT_TRUE(curve.fault);
    EXPECT_EQ(curve.fault->kind, FaultKind::Overflow);
    // The largest long double is about e^11356.5, which puts the edge at x = 11.3565, inside the
    // range's end at 12.7. A grid step is about 0.04, so a tolerance of 0.001 needs the search
    // between samples.
    EXPECT_NEAR(static_cast<double>(curve.faultX), 11.3565, 0.001) << "the edge, sought by halving";
    ASSERT_FALSE(curve.pieces.empty());
    EXPECT_LT(curve.pieces.back().back().x, curve.faultX);
    EXPECT_GT(curve.pieces.back().back().x, curve.faultX - 1e-4L) << "drawn up to the overflow";
    // rfind from position 0 tests for a prefix: the later digits of x are left open, and the
    // decimal sign is a comma.
    EXPECT_EQ(LegendNote(curve).rfind("Floating point overflow. from x = 11,356", 0), 0U)
        << LegendNote(curve);
}

TEST(GraphSampler, EngineErrorsAreNotDrawnAndTheLegendGivesTheMessage) {
    // A line with an error keeps its place in the result, so the indices below match the lines.
    // Its neighbours are sampled as usual.
    const std::vector<SampledCurve> curves =
        SampleLines({"sin(x)", "y+1", "2*(x", "sqrt(x)"}, kFirstGraphRange, 400);
    ASSERT_EQ(curves.size(), 4U);
    EXPECT_EQ(LegendNote(curves[0]), "");
    EXPECT_EQ(LegendNote(curves[1]), "Fonction ou constante inconnue");
    EXPECT_EQ(LegendNote(curves[2]), "Nombre différent de parenthèses ouvrantes et fermantes");
    EXPECT_EQ(LegendNote(curves[3]), "") << "a gap where the guard fails is no error";
    EXPECT_TRUE(curves[1].pieces.empty());
    EXPECT_TRUE(curves[2].pieces.empty());
    EXPECT_FALSE(curves[3].pieces.empty());
}

TEST(GraphSampler, TheTraceValueIsComputedAtTheX) {
    // 1.5 and 2.25 are exact in binary, so equality can be asked for. The others have no value for
    // three different reasons: outside the domain, overflow, and a text that cannot be read.
    EXPECT_EQ(TraceCurve(FunctionOfX("x*x"), 1.5L), 2.25L);
    EXPECT_FALSE(TraceCurve(FunctionOfX("sqrt(x)"), -1));
    EXPECT_FALSE(TraceCurve(FunctionOfX("exp(x)"), 1e6L));
    EXPECT_FALSE(TraceCurve(FunctionOfX("2*("), 1));
}
