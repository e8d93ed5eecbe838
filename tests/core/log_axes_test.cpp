// Logarithmic axes and ticks at multiples of π.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphSampler.h"
#include "GraphScale.h"

namespace {
// These tests check logarithmic axes and π ticks by their geometry and labels. A range carries two
// flags, for a logarithmic x and y, and GraphMapping and its grid follow them, so the same sampler
// serves linear and logarithmic drawings. Curves that should be straight lines on suitable axes
// are sampled and compared in pixels, which exercises mapping, grid and sampler together. The rest
// covers tick choice, label text and the change of a range between linear and logarithmic.
constexpr GraphRange kDecades{0.01L, 100, 0.01L, 100, true, true};

// Every sampled point of the curve, in pixels, lies within `pixels` of the
// line through (0, y0) and (width, y1); and there are points at all.
void ExpectStraight(const std::string& text, const GraphRange& range, double y0, double y1) {
    SCOPED_TRACE(text);
    const GraphMapping mapping(range, 800, 600);
    const SampledCurve curve =
        SampleCurves({MakeCurve(1, text, 0)}, mapping, mapping.Grid(800)).front();
    // A failed ASSERT returns from this helper alone; the test that called it goes on to its next
    // curve.
    ASSERT_FALSE(curve.error);
    std::size_t points = 0;
    for (const auto& piece : curve.pieces)
        for (const GraphPoint& p : piece) {
            const double column = mapping.ToPixelX(p.x);
            EXPECT_NEAR(mapping.ToPixelY(p.y), y0 + (y1 - y0) * column / 800, 1e-6);
            ++points;
        }
    // Without this count, a curve with no pieces would pass, since the loop above would check
    // nothing.
    EXPECT_GT(points, 400U);
}
}  // namespace

TEST(LogAxes, DecadesLieEvenlyApart) {
    // Four decades over 800 by 600 pixels give 200 columns and 150 rows each. So 1, two decades up
    // from 0.01, is at column 400, and 10, one decade under the top, is at row 150.
    const GraphMapping mapping(kDecades, 800, 600);
    EXPECT_DOUBLE_EQ(mapping.ToPixelX(0.01L), 0);
    EXPECT_NEAR(mapping.ToPixelX(1), 400, 1e-9);
    EXPECT_NEAR(mapping.ToPixelY(10), 150, 1e-9);
    EXPECT_NEAR(static_cast<double>(mapping.FromPixelX(600)), 10, 1e-15);
    EXPECT_GT(mapping.ToPixelY(0), 600) << "0 and below have no place: beyond the bottom";
    EXPECT_LT(mapping.ToPixelX(-3), 0);
    const SampleGrid grid = mapping.Grid(800);
    EXPECT_NEAR(static_cast<double>(grid.At(grid.first)), 0.01, 1e-17);
    // The grid's steps are even in pixels, not in x: halfway along it is 1, the geometric middle,
    // where a linear grid would be near 50.
    EXPECT_NEAR(static_cast<double>(grid.At(grid.first + 400)), 1, 1e-15);
}

TEST(LogAxes, CurvesStraightOnTheirAxesAndGapsAtOrBelowZero) {
    // Each pair of curve and axes runs from the bottom left corner to the top right one: 10^x, for
    // instance, goes from 0.01 to 100 as x goes from -2 to 2.
    ExpectStraight("x", kDecades, 600, 0);  // log x, log y
    GraphRange logY{-2, 2, 0.01L, 100, false, true};
    ExpectStraight("10^x", logY, 600, 0);
    GraphRange logX{0.01L, 100, -2, 2, true, false};
    ExpectStraight("logn(10;x)", logX, 600, 0);
    // x-1 has no place on the log y axis left of 1.
    const GraphMapping mapping(kDecades, 800, 600);
    const SampledCurve curve =
        SampleCurves({MakeCurve(1, "x-1", 0)}, mapping, mapping.Grid(800)).front();
    ASSERT_FALSE(curve.pieces.empty());
    // Strictly greater: at x = 1 the value is 0, which has no logarithm either.
    EXPECT_GT(curve.pieces.front().front().x, 1);
    EXPECT_FALSE(curve.error) << "a gap, not an error";
}

TEST(LogAxes, TicksAndLabels) {
    const LogTicks ticks = LogTickValues(0.01L, 100, 800, 40);
    ASSERT_EQ(ticks.labelled.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(static_cast<double>(ticks.labelled[i]), std::pow(10.0, static_cast<int>(i) - 2),
                    1e-15);
    EXPECT_EQ(ticks.minor.size(), 32U) << "2 to 9 in each of 4 decades";
    // 600 decades cannot each have a label: at 40 pixels apart, 800 pixels hold 20 intervals,
    // hence 21 labels at most. Minor ticks are then left out.
    const LogTicks crowded = LogTickValues(1e-300L, 1e300L, 800, 40);
    EXPECT_LE(crowded.labelled.size(), 21U);
    EXPECT_TRUE(crowded.minor.empty());
    const LogTicks narrow = LogTickValues(2, 5, 800, 40);
    EXPECT_EQ(narrow.labelled.size(), 4U) << "within a decade: 2, 3, 4, 5";
    struct Case {
        long double value;
        const char* label;
    };
    // Plain notation is expected from 0,01 to 100 and the exponent form at 5E-4 and from 1E3 on,
    // with a decimal comma.
    for (const Case& c : {Case{0.01L, "0,01"}, Case{100, "100"}, Case{1000, "1E3"},
                          Case{5e-4L, "5E-4"}, Case{2e30L, "2E30"}, Case{0.3L, "0,3"}})
        EXPECT_EQ(LogTickLabel(c.value), c.label);
}

TEST(LogAxes, SwitchingKeepsThePositivePart) {
    // The range from -20 to 12.7 keeps its positive end and gets a new lower end above 0. From -5
    // to -1 nothing positive remains, so 0.01 to 100 takes its place.
    const GraphRange first = WithLogAxes(kFirstGraphRange, true, false);
    EXPECT_TRUE(first.logX);
    EXPECT_EQ(first.xMax, 12.7L);
    EXPECT_GT(first.xMin, 0);
    const GraphRange none = WithLogAxes({-3, 3, -5, -1}, false, true);
    EXPECT_EQ(none.yMin, 0.01L);
    EXPECT_EQ(none.yMax, 100);
    EXPECT_EQ(WithLogAxes(none, false, false).yMin, 0.01L) << "back to linear: the same numbers";
    EXPECT_FALSE(DrawableRange({-1, 1, 1, 2, true, false}));
    EXPECT_TRUE(DrawableRange({1e-300L, 1e299L, 1, 2, true, false}));
}

TEST(PiTicks, StepsAndLabels) {
    const long double pi = 3.14159265358979323846264338327950288L;
    // 40 pixels cover a tenth of π here, and π/4 spans 100 pixels. Over 150π they cover 7.5π, so
    // 5π would be too tight and 10π is taken.
    EXPECT_NEAR(static_cast<double>(PiTickStep(2 * pi, 800, 40)), static_cast<double>(pi / 4),
                1e-15);
    EXPECT_NEAR(static_cast<double>(PiTickStep(150 * pi, 800, 40)), static_cast<double>(10 * pi),
                1e-12);
    struct Case {
        long double quarters;
        const char* label;
    };
    // The values are given in quarters of π, and the label must be in lowest terms: -6 quarters
    // read as -3π/2, and a factor of 1 is not written.
    for (const Case& c : {Case{0, "0"}, Case{1, "\u03c0/4"}, Case{2, "\u03c0/2"},
                          Case{3, "3\u03c0/4"}, Case{4, "\u03c0"}, Case{-6, "-3\u03c0/2"},
                          Case{8, "2\u03c0"}, Case{-4, "-\u03c0"}, Case{40, "10\u03c0"}})
        EXPECT_EQ(PiTickLabel(c.quarters * pi / 4), c.label);
}
