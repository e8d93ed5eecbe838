// Areas by adaptive Gauss–Kronrod in 80 bits, against exact values; an
// interval across a pole is refused and says where.
#include <gtest/gtest.h>

#include <cmath>

#include "CurveArea.h"

namespace {
Area AreaOf(const char* text, long double from, long double to) {
    return AreaUnder(MakeCurve(1, text, 0), from, to);
}

constexpr long double kPi = 3.14159265358979323846264338328L;
}  // namespace

TEST(CurveArea, SmoothAreasToTheLastDigits) {
    // A row with from above to, such as x^2 from 2 to -1, expects the negated area: -3 instead of
    // 3.
    const struct {
        const char* text;
        long double from, to, exact, tolerance;
    } cases[] = {
        {"sin(x)", 0, kPi, 2, 1e-17L},
        {"x^2", -1, 2, 3, 1e-17L},
        {"exp(x)", 0, 1, 1.71828182845904523536028747135L, 1e-17L},
        {"sqrt(x)", 0, 4, 16.0L / 3, 1e-15L},
        {"x^2", 2, -1, -3, 1e-17L},  // the other way: the opposite sign
        {"sin(x)", -kPi, kPi, 0, 1e-19L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Area area = AreaOf(c.text, c.from, c.to);
        ASSERT_TRUE(area.value) << area.problem;
        // The tolerance is relative for areas above 1 and absolute below. For 16/3 it grows by
        // 5.33, while the zero area of sin(x) keeps 1e-19 instead of shrinking to nothing.
        const long double scale = std::max(std::fabs(c.exact), 1.0L);
        EXPECT_LE(std::fabs(*area.value - c.exact), c.tolerance * scale)
            << static_cast<double>(*area.value);
        // The sqrt(x) row, with its looser 1e-15, skips this check; its slope is unbounded at 0.
        if (c.tolerance <= 1e-17L) {
            EXPECT_LE(area.error, 1e-17L * scale) << "the estimate";
        }
    }
}

TEST(CurveArea, RefusedAcrossAPoleAGapOrAJump) {
    // The expected place is where the curve first fails: sqrt(x) is undefined from the start, so
    // -1, while int(x) steps at 1 inside [0.5, 1.5].
    const struct {
        const char* text;
        long double from, to, where;
    } cases[] = {
        {"1/x", -1, 1, 0},
        {"sqrt(x)", -1, 1, -1},
        {"int(x)", 0.5L, 1.5L, 1},
        {"tan(x)", 1, 2, kPi / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Area area = AreaOf(c.text, c.from, c.to);
        EXPECT_FALSE(area.value);
        EXPECT_FALSE(area.problem.empty());
        EXPECT_NEAR(static_cast<double>(area.problemX), static_cast<double>(c.where), 1e-3);
    }
}
