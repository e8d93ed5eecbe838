// Whole powers against an independent computation in quadruple precision
// (libquadmath's powq, 113-bit significands): every one within an ulp of the
// 80-bit value nearest the exact result, for exponents far beyond what
// powering by squaring keeps accurate.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <string>

#include "UExpressions.h"

namespace {
long double EnginePower(long double base, long double exponent) {
    TExpression expression;
    expression.Constants.SetValue("b", base);
    expression.Constants.SetValue("n", exponent);
    EXPECT_TRUE(expression.Compile("b^n"));
    const long double value = expression.Evaluate();
    EXPECT_EQ(ErrorCode, 0);
    return value;
}

// The distance between two values in units in the last place of `exact`.
long double UlpsApart(long double value, long double exact) {
    const long double ulp = std::nextafter(std::fabs(exact), INFINITY) - std::fabs(exact);
    return std::fabs(value - exact) / ulp;
}
}  // namespace

TEST(WholePower, WithinAnUlpOfTheExactValue) {
    const long double bases[] = {1.000001L, 1.0000001L, 0.9999999L,   -1.0000001L,  1.1L,
                                 0.3L,      3,          2.5L,         -7.25L,       1e-5L,
                                 1.0L / 3,  PresetPi(), 1 + 0x1p-40L, 1 - 0x1p-50L, 10};
    const long double exponents[] = {4,
                                     5,
                                     7,
                                     13,
                                     63,
                                     64,
                                     100,
                                     1000,
                                     12345,
                                     1000000,
                                     2147483647,
                                     2147483648.0L,
                                     3e9L,
                                     1099511627777.0L,
                                     1e15L,
                                     400,
                                     4000,
                                     -400,
                                     -4,
                                     -63,
                                     -1000,
                                     -1000000000,
                                     -2147483649.0L};
    int compared = 0;
    for (const long double base : bases) {
        for (const long double exponent : exponents) {
            const __float128 exact128 =
                powq(static_cast<__float128>(base), static_cast<__float128>(exponent));
            const auto exact = static_cast<long double>(exact128);
            // Only results well inside the range: the rest overflow or vanish,
            // which the other tests check.
            if (!(std::fabs(exact) < 1e4900L && std::fabs(exact) > 1e-4900L)) continue;
            SCOPED_TRACE(std::to_string(static_cast<double>(base)) + " ^ " +
                         std::to_string(static_cast<double>(exponent)));
            EXPECT_LE(UlpsApart(EnginePower(base, exponent), exact), 1.0L);
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
}

// A negative base takes its sign from the exponent's parity, however large.
TEST(WholePower, NegativeBasesAtAnyExponent) {
    EXPECT_EQ(EnginePower(-1, 2147483648.0L), 1);
    EXPECT_EQ(EnginePower(-1, 2147483649.0L), -1);
    EXPECT_EQ(EnginePower(-1, 1e30L), 1);  // every whole value from 2^64 on is even
    EXPECT_EQ(EnginePower(-0.5L, 3e9L), 0);
    EXPECT_LT(EnginePower(-1.0000001L, 3000000001.0L), 0);
    EXPECT_THROW(EnginePower(-2, 2147483648.0L), EOverflow);
    EXPECT_THROW(EnginePower(0, -1e10L), EZeroDivide);
}

// The powers squared in place keep their bits, so no plotted point moves.
TEST(WholePower, SmallPowersAreStillPlainProducts) {
    for (const long double x : {1.1L, -3.7L, 0.123456789L, 1e-1000L}) {
        EXPECT_EQ(EnginePower(x, 2), x * x);
        EXPECT_EQ(EnginePower(x, 3), x * (x * x));
    }
}
