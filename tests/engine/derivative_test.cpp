// The derivative, rule by rule, against references in quadruple precision
// (113 bits): a fourth-order central difference of the function written
// out in __float128, whose error is far below the tolerance. The derivative
// must agree within 1e-16 of the magnitude of the terms it summed.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <functional>
#include <random>
#include <string>

#include "UExpressions.h"

namespace {
using Quad = __float128;

// Each row states one curve twice, as engine text and as quadruple arithmetic, so a wrong rule in
// the engine cannot cancel out of the comparison. The range keeps x inside the domain and away
// from kinks and jumps: "x%3" is drawn from 0.1 to 2.9, where the remainder is x itself.
struct DerivativeCase {
    const char* text;
    long double low, high;  // the points are drawn from [low; high]
    // Must equal the text over the whole range and slightly beyond it, since the difference also
    // reads f up to 2h outside. "max(x;x*x)" may be written x*x because its range starts at 1.1,
    // where x*x is already the larger.
    std::function<Quad(Quad)> f;
};

// The step follows x down to 1e-3, so that near 0 a curve such as x^6 is
// still differenced at its own scale.
Quad Reference(const std::function<Quad(Quad)>& f, Quad x) {
    const Quad scale = fabsq(x) > Quad(1e-3L) ? fabsq(x) : Quad(1e-3L);
    // At x = 10 the step is 1e-6, and at x = 0 the floor on the scale gives 1e-10. It is never 0,
    // which the division by 12h relies on.
    const Quad h = Quad(1e-7L) * scale;
    // The weights 8 and 1 cancel the third-derivative term of the error. For x*x the first pair
    // gives 8 * 4xh = 32xh and the second 8xh, so 24xh / 12h = 2x.
    return (8 * (f(x + h) - f(x - h)) - (f(x + 2 * h) - f(x - 2 * h))) / (12 * h);
}

// The slope and what the expression object says of it at x.
SlopeEnd SlopeAt(TExpression& e, std::int32_t slot, long double x) {
    // Writing through the slot changes only the value, so one compiled expression serves all the
    // points of a case. The same slot then tells EvaluateSlope which name to differentiate by.
    e.Constants.SetValueAt(slot, x);
    return e.EvaluateSlope(slot);
}

// In the texts a comma is the decimal mark and a semicolon separates arguments, so "x^0,5" is a
// square root. Where a function has branches, the lambda gives only the branch its range stays on:
// "roundto(x;2)+x" is x there, because rounding values below 1 to hundreds gives 0.
const DerivativeCase kCases[] = {
    {"x+3", -10, 10, [](Quad x) { return x + 3; }},
    {"x-x*x", -10, 10, [](Quad x) { return x - x * x; }},
    {"x*x*x", -10, 10, [](Quad x) { return x * x * x; }},
    {"1/x", 0.1L, 10, [](Quad x) { return 1 / x; }},
    {"(x+1)/(x*x+1)", -10, 10, [](Quad x) { return (x + 1) / (x * x + 1); }},
    {"x^2", -10, 10, [](Quad x) { return x * x; }},
    {"x^3/5+x^2-x", -10, 10, [](Quad x) { return x * x * x / 5 + x * x - x; }},
    {"x^7", -3, 3, [](Quad x) { return powq(x, 7); }},
    {"x^-2", 0.5L, 5, [](Quad x) { return powq(x, -2); }},
    {"x^0,5", 0.1L, 10, [](Quad x) { return sqrtq(x); }},
    {"2^x", -10, 10, [](Quad x) { return powq(2, x); }},
    {"x^x", 0.2L, 5, [](Quad x) { return powq(x, x); }},
    {"(x^2)^1,5", 0.1L, 4, [](Quad x) { return powq(x * x, Quad(1.5L)); }},
    {"neg(x)*3", -10, 10, [](Quad x) { return -x * 3; }},
    {"sqrt(x)", 0.01L, 100, [](Quad x) { return sqrtq(x); }},
    {"sqr(x+1)", -10, 10, [](Quad x) { return (x + 1) * (x + 1); }},
    {"exp(x)", -20, 20, [](Quad x) { return expq(x); }},
    {"ln(x)", 0.01L, 100, [](Quad x) { return logq(x); }},
    {"log(x)", 0.01L, 100, [](Quad x) { return log10q(x); }},
    {"logn(2;x)", 0.01L, 100, [](Quad x) { return logq(x) / logq(2); }},
    {"logn(x;10)", 1.5L, 100, [](Quad x) { return logq(10) / logq(x); }},
    {"sin(x)", -10, 10, [](Quad x) { return sinq(x); }},
    {"cos(x)", -10, 10, [](Quad x) { return cosq(x); }},
    {"tan(x)", -1.4L, 1.4L, [](Quad x) { return tanq(x); }},
    {"arcsin(x)", -0.95L, 0.95L, [](Quad x) { return asinq(x); }},
    {"arccos(x)", -0.95L, 0.95L, [](Quad x) { return acosq(x); }},
    {"arctan(x)", -10, 10, [](Quad x) { return atanq(x); }},
    {"lnxp1(x)", -0.9L, 10, [](Quad x) { return log1pq(x); }},
    {"abs(x)*x", 0.1L, 10, [](Quad x) { return fabsq(x) * x; }},
    {"frac(x)*x", 0.1L, 0.9L, [](Quad x) { return (x - truncq(x)) * x; }},
    {"int(x)+x", 0.1L, 0.9L, [](Quad x) { return truncq(x) + x; }},
    {"max(x;x*x)", 1.1L, 5, [](Quad x) { return x * x; }},
    {"min(sin(x);0,5)", -1, 0.4L, [](Quad x) { return sinq(x); }},
    {"ldexp(x;3)", -10, 10, [](Quad x) { return x * 8; }},
    {"roundto(x;2)+x", 0.1L, 0.9L, [](Quad x) { return x; }},
    {"x%3", 0.1L, 2.9L, [](Quad x) { return x; }},
    {"exp(sin(x)*cos(x))", -10, 10, [](Quad x) { return expq(sinq(x) * cosq(x)); }},
    {"ln(1+x^2)/sqrt(x+2)", -1.9L, 10, [](Quad x) { return logq(1 + x * x) / sqrtq(x + 2); }},
    // Below x^2 = π: near it sin(x^2) keeps only the digits x^2 kept.
    {"sin(x^2)^3", -1.7L, 1.7L, [](Quad x) { return powq(sinq(x * x), 3); }},
    {"((x+1)^2)^3", -3, 3, [](Quad x) { return powq((x + 1) * (x + 1), 3); }},
    {"arctan(exp(x)-x)*sign(x)", 0.1L, 5, [](Quad x) { return atanq(expq(x) - x); }},
    {"logn(x+2;x*x+1)", 0.1L, 10, [](Quad x) { return logq(x * x + 1) / logq(x + 2); }},
};
}  // namespace

TEST(Derivative, AgreesWithQuadruplePrecisionReferences) {
    // The seed is fixed, so a failing point comes back on the next run. All cases draw from this
    // one generator, so adding a row in the middle shifts the points of the rows after it.
    std::mt19937_64 random(20261216);
    for (const DerivativeCase& c : kCases) {
        SCOPED_TRACE(c.text);
        TExpression e;
        const std::int32_t slot = e.Constants.Add("x", 0);
        ASSERT_TRUE(e.Compile(c.text));
        std::uniform_real_distribution<long double> draw(c.low, c.high);
        int misses = 0;
        for (int i = 0; i < 1000; ++i) {
            const long double x = draw(random);
            const SlopeEnd end = SlopeAt(e, slot, x);
            // The slope and magnitude mean something only when both checks hold. A failed ASSERT
            // leaves the whole test, so the remaining cases do not run.
            ASSERT_EQ(end.error, kErrNone) << static_cast<double>(x);
            ASSERT_TRUE(end.hasSlope) << static_cast<double>(x);
            // Compared exactly, with no tolerance: computing the slope alongside must not change a
            // single digit of the value.
            EXPECT_EQ(end.value, e.Evaluate()) << "the value is Evaluate's";
            const Quad reference = Reference(c.f, static_cast<Quad>(x));
            const Quad error = fabsq(static_cast<Quad>(end.slope) - reference);
            // The bound scales with the terms and not with the slope, because terms can cancel:
            // x-x*x has slope 0 at x = 0.5 although its terms are about 1 in size. The added 1e-30
            // leaves room for the reference's own error when the magnitude is 0.
            const Quad allowed = Quad(1e-16L) * static_cast<Quad>(end.magnitude) + Quad(1e-30L);
            // The count moves only on a miss, since && skips it otherwise, and the first three
            // misses of each case are printed. One is enough to fail the test; the limit just
            // keeps a wrong rule from printing 1000 lines.
            if (error > allowed && ++misses <= 3)
                ADD_FAILURE() << "at x = " << static_cast<double>(x) << ": "
                              << static_cast<double>(end.slope) << " against "
                              << static_cast<double>(reference);
            // A sum of absolute values cannot be below the absolute value of the signed sum, but
            // the two are rounded separately. The factor leaves 1e-18, several units of the
            // extended format's last place.
            EXPECT_GE(end.magnitude, std::fabs(end.slope) * (1 - 1e-18L))
                << "the terms' magnitude bounds the sum";
        }
    }
}

// Where an operation is not differentiable, the derivative has no value;
// the function keeps its own.
TEST(Derivative, NoValueWhereTheFunctionIsNotDifferentiable) {
    // The points cover kinks (abs at 0, max where its operands meet), jumps (int at 2, x%2 at 4,
    // where the remainder falls back to 0) and vertical tangents (sqrt at 0, arcsin at 1). For
    // ldexp(1;x) the jump is at 0.5, where the rounded exponent changes from 0 to 1.
    const struct {
        const char* text;
        long double x;
    } gaps[] = {{"abs(x)", 0},        {"int(x)", 2},    {"floor(x)", 0}, {"ceil(x)", -3},
                {"frac(x)", 1},       {"sign(x)", 0},   {"max(x;1)", 1}, {"min(x;-x)", 0},
                {"sqrt(x)", 0},       {"arcsin(x)", 1}, {"x%2", 4},      {"roundto(x;0)", 0.5L},
                {"ldexp(1;x)", 0.5L}, {"x^0,5", 0}};
    for (const auto& c : gaps) {
        SCOPED_TRACE(c.text);
        TExpression e;
        const std::int32_t slot = e.Constants.Add("x", c.x);
        ASSERT_TRUE(e.Compile(c.text));
        const SlopeEnd end = e.EvaluateSlope(slot);
        // A missing slope is reported by hasSlope alone and is not an error, so a caller has to
        // test both fields.
        EXPECT_EQ(end.error, kErrNone);
        EXPECT_FALSE(end.hasSlope) << static_cast<double>(end.slope);
    }
    // Differentiable there after all: int is flat across 0, and a constant
    // operand moves nothing.
    for (const auto& [text, slope] : {std::pair{"int(x)", 0.0L}, std::pair{"abs(0*x)+x", 1.0L},
                                      std::pair{"max(x;x)", 1.0L}, std::pair{"frac(x)", 1.0L}}) {
        SCOPED_TRACE(text);
        TExpression e;
        const std::int32_t slot = e.Constants.Add("x", 0);
        ASSERT_TRUE(e.Compile(text));
        const SlopeEnd end = e.EvaluateSlope(slot);
        EXPECT_TRUE(end.hasSlope);
        // In max(x;x) the operands tie, but both have slope 1, so the choice does not matter. In
        // abs(0*x)+x the argument sits on the kink without moving, which leaves the 1 of the
        // second term.
        EXPECT_EQ(end.slope, slope);
    }
}

// The function's errors are its own, the same as Evaluate's.
TEST(Derivative, ErrorsAreTheFunctionsOwn) {
    // Every case runs at x = 0, which puts ln, the division and the base of logn outside their
    // domains. "x+y" still compiles, because an unknown name is found only at evaluation.
    for (const auto& [text, code] :
         {std::pair{"ln(x)", kErrOutOfDomain}, std::pair{"1/x", kErrDivisionByZero},
          std::pair{"x+y", kErrUnknownName}, std::pair{"logn(x;2)", kErrLognArgument}}) {
        SCOPED_TRACE(text);
        TExpression e;
        const std::int32_t slot = e.Constants.Add("x", 0);
        ASSERT_TRUE(e.Compile(text));
        EXPECT_EQ(e.EvaluateSlope(slot).error, code);
        // Has to be read before the Evaluate below, which sets ErrorCode itself and would hide a
        // slope evaluation that left it alone.
        EXPECT_EQ(ErrorCode, code);
        e.Evaluate();
        EXPECT_EQ(ErrorCode, code) << "as Evaluate";
    }
    TExpression constant;
    // x is in the table, so its slot is valid, although the compiled text never uses it.
    const std::int32_t slot = constant.Constants.Add("x", 5);
    ASSERT_TRUE(constant.Compile("3*pi"));
    EXPECT_EQ(constant.EvaluateSlope(slot).slope, 0) << "a curve that does not read x is flat";
}
