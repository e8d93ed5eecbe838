// Roots narrowed to neighbouring 80-bit values, against references computed
// to 30 digits (mpmath); never a root across a pole, a jump or a plateau.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurveRoots.h"
#include "FloatOrder.h"

namespace {
// One curve sampled over the range at 1600 × 1000, then searched by `find`.
template <class Find>
auto Search(const std::string& text, const GraphRange& range, Find find) {
    const GraphMapping mapping(range, 1600, 1000);
    const std::vector<SampledCurve> sampled =
        SampleCurves({MakeCurve(1, text, 0)}, mapping, mapping.Grid(1600));
    return find(sampled.front(), mapping);
}

std::vector<CurvePoint> Roots(const std::string& text, const GraphRange& range) {
    return Search(text, range, FindRoots);
}

// How many 80-bit values apart two values are.
long double ValuesApart(long double a, long double b) {
    return static_cast<long double>(OrderKeyOf(a) - OrderKeyOf(b));
}

std::vector<long double> Xs(const std::vector<CurvePoint>& points) {
    std::vector<long double> xs;
    for (const CurvePoint& p : points) xs.push_back(p.x);
    return xs;
}
}  // namespace

TEST(FloatOrder, NeighbouringValuesHaveNeighbouringKeys) {
    for (const long double x :
         {0.0L, 1.0L, -1.0L, 3.5e-4951L, 1e-4940L, 2.2e-308L, 1e4000L, -7.25e-3L}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(ValueOfOrderKey(OrderKeyOf(x)), x);
        EXPECT_EQ(OrderKeyOf(std::nextafter(x, INFINITY)), OrderKeyOf(x) + 1);
        EXPECT_EQ(OrderKeyOf(std::nextafter(x, -INFINITY)), OrderKeyOf(x) - 1);
    }
    EXPECT_EQ(OrderKeyOf(-0.0L), 0);
    EXPECT_TRUE(Neighbours(std::nextafter(0.0L, 1.0L), 0.0L)) << "the least denormal and 0";
    EXPECT_TRUE(Neighbours(std::nextafter(0.0L, -1.0L), std::nextafter(0.0L, 1.0L)) == false);
    const long double middle = MiddleInOrder(-1e-300L, 1e300L);
    EXPECT_LT(std::fabs(middle), 1e-4000L) << "halfway in values is near 0, not near 5e299";
}

// tan on [-5; 5]: three roots, each within one value of the 80-bit value
// nearest -π, 0 and π; the poles at ±π/2 give none.
TEST(CurveRoots, TanHasThreeRootsToTheLastBit) {
    const std::vector<CurvePoint> roots = Roots("tan(x)", {-5, 5, -10, 10});
    ASSERT_EQ(roots.size(), 3U);
    const long double expected[] = {-3.14159265358979323846264338328L, 0,
                                    3.14159265358979323846264338328L};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_LE(std::fabs(ValuesApart(roots[i].x, expected[i])), 1) << i;
        EXPECT_LT(std::fabs(roots[i].y), 1e-18L);
        EXPECT_EQ(roots[i].y, std::tan(roots[i].x)) << "the value at the reported x";
        for (const long double away : {-INFINITY, INFINITY})
            EXPECT_LE(std::fabs(roots[i].y), std::fabs(std::tan(std::nextafter(roots[i].x, away))))
                << "the neighbour with the smaller value is the one reported";
    }
    EXPECT_EQ(roots[1].x, 0) << "tan(0) is 0 exactly";
}

TEST(CurveRoots, SinOverTheFirstViewHasElevenRootsAtMultiplesOfPi) {
    const long double expected[] = {-18.8495559215387594307758602997L,
                                    -15.7079632679489661923132169164L,
                                    -12.5663706143591729538505735331L,
                                    -9.42477796076937971538793014984L,
                                    -6.28318530717958647692528676656L,
                                    -3.14159265358979323846264338328L,
                                    0,
                                    3.14159265358979323846264338328L,
                                    6.28318530717958647692528676656L,
                                    9.42477796076937971538793014984L,
                                    12.5663706143591729538505735331L};
    const std::vector<CurvePoint> roots = Roots("sin(x)", kFirstGraphRange);
    ASSERT_EQ(roots.size(), std::size(expected));
    for (std::size_t i = 0; i < roots.size(); ++i)
        EXPECT_LE(std::fabs(ValuesApart(roots[i].x, expected[i])), 1)
            << static_cast<double>(expected[i]);
}

// Roots where terms cancel are right to a few values; roots where the
// curve only touches 0, or is 0 through underflow, are found once, exactly.
TEST(CurveRoots, CancellingTouchingAndUnderflowingRoots) {
    const std::vector<CurvePoint> cubic = Roots("x^3/5+x^2-x", kFirstGraphRange);
    ASSERT_EQ(cubic.size(), 3U);
    EXPECT_LE(std::fabs(ValuesApart(cubic[0].x, -5.8541019662496845446137605031L)), 8);
    EXPECT_EQ(cubic[1].x, 0);
    EXPECT_LE(std::fabs(ValuesApart(cubic[2].x, 0.854101966249684544613760503097L)), 8);
    const struct {
        const char* text;
        long double root;
    } exact[] = {{"x^2", 0}, {"x^4", 0}, {"(x-1)^3", 1}, {"x^2*1e-4000", 0}, {"-abs(x)", 0}};
    for (const auto& c : exact) {
        SCOPED_TRACE(c.text);
        const std::vector<CurvePoint> roots = Roots(c.text, {-3, 3, -2, 2});
        EXPECT_EQ(Xs(roots), std::vector<long double>{c.root});
    }
}

// No root across a pole, a jump, a gap or a plateau; frac(x)-0,5 crosses
// 0 along each piece for x > 0 and jumps across it at each whole number.
TEST(CurveRoots, NoFalseRoots) {
    const struct {
        const char* text;
        std::vector<long double> roots;
    } cases[] = {
        {"1/x", {}},
        {"int(x)", {}},      // 0 all along (-1; 1): a plateau
        {"int(x)-0,5", {}},  // jumps over 0
        {"sign(x)", {0}},    // 0 at 0 alone: a root, and none across its jumps
        {"frac(x)-0,5", {0.5L, 1.5L, 2.5L, 3.5L, 4.5L}},
        {"sqrt(x)-1", {1}},  // no value for x < 0: a gap
        {"ln(x)", {1}},
        {"2+0*x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Xs(Roots(c.text, {-5, 5, -10, 10})), c.roots);
    }
}

namespace {
std::vector<CurvePoint> Meetings(const std::string& a, const std::string& b,
                                 const GraphRange& range) {
    const GraphMapping mapping(range, 1600, 1000);
    const SampleGrid grid = mapping.Grid(1600);
    const std::vector<SampledCurve> sampled =
        SampleCurves(CurveSet({a, b}).Curves(), mapping, grid);
    return FindIntersections(sampled[0], sampled[1], mapping, grid);
}
}  // namespace

// Intersections are the roots of the difference, each curve with its own
// program; never across either curve's pole.
TEST(CurveRoots, IntersectionsOfTwoCurves) {
    const std::vector<CurvePoint> cubic = Meetings("sin(x)", "x^3/5+x^2-x", kFirstGraphRange);
    const long double expected[] = {-5.79296657649994685742658925019L, 0,
                                    1.35431369553845170787393848132L};
    ASSERT_EQ(cubic.size(), std::size(expected));
    for (std::size_t i = 0; i < cubic.size(); ++i) {
        EXPECT_LE(std::fabs(ValuesApart(cubic[i].x, expected[i])), 8)
            << static_cast<double>(expected[i]);
        EXPECT_EQ(cubic[i].y, std::sin(cubic[i].x)) << "the first curve's value there";
    }
    const std::vector<CurvePoint> tan = Meetings("tan(x)", "1+0*x", {-5, 5, -10, 10});
    const long double quarter[] = {-2.35619449019234492884698253746L,
                                   0.785398163397448309615660845820L,
                                   3.92699081698724154807830422910L};
    ASSERT_EQ(tan.size(), std::size(quarter)) << "none across the poles";
    for (std::size_t i = 0; i < tan.size(); ++i)
        EXPECT_LE(std::fabs(ValuesApart(tan[i].x, quarter[i])), 2)
            << static_cast<double>(quarter[i]);
    EXPECT_TRUE(Meetings("1/x", "-1/x", {-5, 5, -10, 10}).empty())
        << "2/x changes sign only across the pole";
}

namespace {
std::vector<Extremum> Extrema(const std::string& text, const GraphRange& range) {
    return Search(text, range, FindExtrema);
}
}  // namespace

// Extrema are the sign changes of the exact derivative, right to a few
// values; x^4's minimum is (0; 0) exactly, although 4x^3 is 0 all along
// |x| < 1e-1650; abs(x)'s is found by the sign change alone.
TEST(CurveExtrema, WhereTheSlopeChangesSign) {
    const std::vector<Extremum> cubic = Extrema("x^3/5+x^2-x", kFirstGraphRange);
    ASSERT_EQ(cubic.size(), 2U);
    EXPECT_TRUE(cubic[0].maximum);
    EXPECT_LE(std::fabs(ValuesApart(cubic[0].point.x, -3.77485177344558622133259569629L)), 8);
    EXPECT_FALSE(cubic[1].maximum);
    EXPECT_LE(std::fabs(ValuesApart(cubic[1].point.x, 0.441518440112252887999262362955L)), 8);
    const long double x = cubic[0].point.x;
    EXPECT_EQ(cubic[0].point.y, x * x * x / 5 + x * x - x) << "the curve's value there";

    const std::vector<Extremum> quartic = Extrema("x^4", {-1, 1, -1, 1});
    ASSERT_EQ(quartic.size(), 1U);
    EXPECT_FALSE(quartic[0].maximum);
    EXPECT_EQ(quartic[0].point.x, 0);
    EXPECT_EQ(quartic[0].point.y, 0);

    const std::vector<Extremum> kink = Extrema("abs(x-1)", {-3, 3, -1, 5});
    ASSERT_EQ(kink.size(), 1U);
    EXPECT_EQ(kink[0].point.x, 1);
    EXPECT_FALSE(kink[0].maximum);

    const long double halves[] = {
        -17.278759594743862811544538608L,  -14.1371669411540695730818952248L,
        -10.9955742875642763346192518415L, -7.8539816339744830961566084582L,
        -4.71238898038468985769396507492L, -1.57079632679489661923132169164L,
        1.57079632679489661923132169164L,  4.71238898038468985769396507492L,
        7.8539816339744830961566084582L,   10.9955742875642763346192518415L};
    const std::vector<Extremum> sine = Extrema("sin(x)", kFirstGraphRange);
    ASSERT_EQ(sine.size(), std::size(halves));
    for (std::size_t i = 0; i < sine.size(); ++i) {
        EXPECT_LE(std::fabs(ValuesApart(sine[i].point.x, halves[i])), 2)
            << static_cast<double>(halves[i]);
        EXPECT_EQ(sine[i].maximum, sine[i].point.y > 0);
    }
}

TEST(CurveExtrema, FlatStretchesAndBreaksGiveNone) {
    for (const char* text : {"int(x)", "2+0*x", "x", "1/x", "tan(x)", "sign(x)", "exp(x)"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Extrema(text, {-5, 5, -10, 10}).empty());
    }
}
