/*
 * Compiles short formula texts and compares the value, the error code or the fault that comes
 * back. Three endings are kept apart: a value with ErrorCode 0, a domain or operand error that
 * returns 0 and sets ErrorCode, and a fault that is thrown and leaves ErrorCode at 0. The table
 * helpers go through Eval, which builds a new expression per text, so no case inherits names or
 * values from the one before. Later tests keep one object across runs, or set the x87 control and
 * status words by hand first, to check what state an evaluation leaves and what it ignores.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "FloatingPoint.h"
#include "UExpressions.h"

namespace {
// In the texts a comma is the decimal mark and a semicolon separates arguments: "1,5e3" is 1500,
// "max(2;3)" has two operands.
struct ValueCase {
    const char* text;
    long double expected;
};

struct CodeCase {
    const char* text;
    int code;
};

struct FaultCase {
    const char* text;
    FaultKind fault;
};

// A failed Compile is recorded but does not stop the run, since a fatal gtest assertion cannot be
// used in a function that returns a value. When Evaluate throws, code is left unwritten and the
// exception passes to the caller, which ExpectFaults relies on.
long double Eval(const char* text, int* code = nullptr) {
    TExpression expression;
    EXPECT_TRUE(expression.Compile(text)) << text << " code " << ErrorCode;
    const long double value = expression.Evaluate();
    if (code != nullptr) *code = ErrorCode;
    return value;
}

// Exact where the rule makes the result exact; otherwise within a few units
// in the last place of the extended format.
void ExpectValues(std::initializer_list<ValueCase> cases, long double ulps = 0) {
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that is not 0, so a code that was never written fails the check.
        int code = -1;
        const long double value = Eval(c.text, &code);
        EXPECT_EQ(code, 0);
        // The tolerance is relative to the expected value: 3 with ulps 4 allows 12 * LDBL_EPSILON,
        // about 1.3e-18. An expected 0 must therefore be met exactly in either branch.
        if (ulps == 0)
            EXPECT_EQ(value, c.expected) << static_cast<double>(value);
        else
            EXPECT_LE(std::fabs(value - c.expected), ulps * LDBL_EPSILON * std::fabs(c.expected))
                << static_cast<double>(value);
    }
}

void ExpectCodes(std::initializer_list<CodeCase> cases) {
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        int code = -1;
        // An evaluation that ends in an error code must return exactly 0, whatever it had computed
        // so far.
        EXPECT_EQ(Eval(c.text, &code), 0);
        EXPECT_EQ(code, c.code);
    }
}

void ExpectFaults(std::initializer_list<FaultCase> cases) {
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Stays empty when nothing is thrown, and an empty optional equals no FaultKind, so a
        // missing fault fails below.
        std::optional<FaultKind> kind;
        try {
            Eval(c.text);
        } catch (const EMathError&) {
            kind = CurrentFault().kind;
        }
        EXPECT_EQ(kind, c.fault);
        // A fault is reported by the exception alone; the error code must not name one as well.
        EXPECT_EQ(ErrorCode, 0);
    }
}
}  // namespace

TEST(Evaluate, Arithmetic) {
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and a leading minus binds tighter than ^,
    // so -2^2 is (-2)^2 = 4. Operands side by side multiply, and empty parentheses alone give 0.
    ExpectValues({{"5-3", 2},
                  {"6/3", 2},
                  {"1+2*3", 7},
                  {"2^3^2", 64},
                  {"-2^2", 4},
                  {"2^-1", 0.5L},
                  {"1/4", 0.25L},
                  {"2 3", 6},
                  {"(1)(2)", 2},
                  {"- -3", 3},
                  {"neg(3)", -3},
                  {"-(2+3)", -5},
                  {"1,5e3", 1500},
                  {"()", 0},
                  {"1/3", 1.0L / 3}});
}

TEST(Evaluate, PowerRule) {
    // A result too small for the format is 0 and no fault: 10^-5000 lies below the smallest
    // denormal, about 3.6e-4951.
    ExpectValues({{"2^10", 1024},
                  {"(-2)^3", -8},
                  {"0^0", 1},
                  {"0^5", 0},
                  {"0^0,5", 0},
                  {"(-2)^-2", 0.25L},
                  {"1,5^2", 2.25L},
                  {"10^-5000", 0},
                  {"(-10)^-5001", 0},
                  {"4^0,5", 2},
                  {"2^0", 1},
                  {"2^64", 18446744073709551616.0L}});
    ExpectValues({{"5^0,3", 1.62065659669276243515L}, {"2^0,5", 1.41421356237309504880L}}, 4);
    // A negative base needs a whole exponent. 1/3 is not whole, so (-8)^(1/3) is an error even
    // though -2 is a real cube root.
    ExpectCodes({{"(-8)^(1/3)", 101}, {"(-1)^0,5", 101}});
    // Zero to a negative power counts as a division by zero. The overflows pass the format's limit
    // of about 1.19e4932: (1e-3000)^-2 would be 1e6000. An exponent of 4294967296 cut to 32 bits
    // would become 0 and wrongly give 1.
    ExpectFaults({{"0^-1", FaultKind::DivisionByZero},
                  {"0^-0,5", FaultKind::DivisionByZero},
                  {"10^5000", FaultKind::Overflow},
                  {"(1e-3000)^-2", FaultKind::Overflow},
                  {"10^10000,5", FaultKind::Overflow},
                  {"(-2)^4294967296", FaultKind::Overflow}});  // even: 2^4294967296
}

TEST(Evaluate, RemainderIsFlooredAndImmediate) {
    // The result takes the divisor's sign: -7%3 is -7 - 3*floor(-7/3) = -7 + 9 = 2. 1e19 and the
    // large powers do not fit a signed 64-bit integer, so the remainder cannot go through one. For
    // -1e-30%3 the exact answer, 3 - 1e-30, would round to the divisor itself; 0 is expected
    // instead.
    ExpectValues({{"7%3", 1},
                  {"-7%3", 2},
                  {"7,5%2", 1.5L},
                  {"-6%3", 0},
                  {"1e19%7", 3},
                  {"2^100%7", 2},
                  {"2^16000%3", 1},
                  {"-1e-30%3", 0}});
    // A negative divisor is refused with the same code as a zero one.
    ExpectCodes({{"7%-3", 100}, {"7%0", 100}});
}

TEST(Evaluate, DivisionAndLogarithms) {
    // logn takes the base first: logn(0,5;4) is -2 because 0.5^-2 = 4. exp(-12000) is too small
    // for the format and gives 0, not a fault.
    ExpectValues({{"ln(1)", 0},
                  {"log(1)", 0},
                  {"logn(2;8)", 3},
                  {"logn(0,5;4)", -2},
                  {"sqrt(4)", 2},
                  {"sqrt(0)", 0},
                  {"lnxp1(0)", 0},
                  {"exp(0)", 1},
                  {"exp(-12000)", 0}});
    // For lnxp1(-1e-10), forming 1 + x first would round away most digits of x; four units in the
    // last place leave no room for that.
    ExpectValues({{"lnxp1(-1e-10)", -1.00000000005000000000333e-10L},
                  {"ln(2)", 0.693147180559945309417L},
                  {"logn(10;2)", 0.301029995663981195214L},
                  {"log(1000)", 3}},
                 4);
    // logn reports a bad base or argument with its own code, 102, where ln and log give 103. A
    // base of 1 is refused since its logarithm is 0. sqrt(-1e-4000) would pass as zero if the
    // operand were narrowed to double.
    ExpectCodes({{"1/0", 100},
                 {"ln(0)", 103},
                 {"log(0)", 103},
                 {"ln(-1)", 103},
                 {"sqrt(-1)", 103},
                 {"sqrt(-1e-4000)", 103},
                 {"lnxp1(-1)", 103},
                 {"logn(1;8)", 102},
                 {"logn(-2;8)", 102},
                 {"logn(2;0)", 102},
                 {"logn(0;2)", 102}});
    // The operands are finite here and it is the result that leaves the range: 1e4932 fits, but
    // twice that is above the limit of about 1.19e4932.
    ExpectFaults({{"exp(12000)", FaultKind::Overflow},
                  {"1e4000*1e4000", FaultKind::Overflow},
                  {"1e4932+1e4932", FaultKind::Overflow},
                  {"-1e4932-1e4932", FaultKind::Overflow},
                  {"(1e4000)/(1e-4000)", FaultKind::Overflow},
                  {"sqr(1e3000)", FaultKind::Overflow}});
}

TEST(Evaluate, Trigonometry) {
    // From 2^63 = 9223372036854775808 upward, sin and cos give 0 instead of a reduced angle; the
    // last case sits on that limit.
    ExpectValues({{"sin(0)", 0},
                  {"cos(0)", 1},
                  {"sin(1e20)", 0},
                  {"cos(1e20)", 0},
                  {"arctan(0)", 0},
                  {"atan(0)", 0},
                  {"sin(9223372036854775808)", 0}});
    const long double pi = PresetPi();
    // A function may take another function's call as its operand without parentheses of its own:
    // "sin cos(0)" is sin(1).
    ExpectValues({{"arcsin(1)", pi / 2},
                  {"arccos(-1)", pi},
                  {"asin(-1)", -pi / 2},
                  {"tan(1)", 1.55740772465490223050L},
                  {"sin cos(0)", 0.841470984807896506653L}},
                 4);
    ExpectCodes({{"arcsin(1,0001)", 103}, {"arccos(-1,0001)", 103}});
    // Unlike sin and cos, tan has no substitute value for arguments of magnitude 2^63 or more; it
    // faults.
    ExpectFaults({{"tan(1e19)", FaultKind::InvalidOperation},
                  {"tan(-9223372036854775808)", FaultKind::InvalidOperation}});
}

TEST(Evaluate, RoundingFamily) {
    // 3000000000,5 exceeds a signed 32-bit integer and 1e19 a signed 64-bit one, so rounding must
    // stay in floating point. In the last case the parentheses keep the minus out of the power, as
    // -2^13000 would be positive, and the 0,5 is lost in the subtraction, leaving -2^13000.
    ExpectValues({{"int(2,7)", 2},
                  {"int(-2,7)", -2},
                  {"int(1e30)", 1e30L},
                  {"frac(-2,5)", -0.5L},
                  {"frac(1e30)", 0},
                  {"abs(-3)", 3},
                  {"ceil(2,1)", 3},
                  {"ceil(-2,1)", -2},
                  {"floor(-2,1)", -3},
                  {"floor(2,9)", 2},
                  {"ceil(3000000000,5)", 3000000001.0L},
                  {"ceil(1e19)", 1e19L},
                  {"floor(-(2^13000)-0,5)", -std::ldexp(1.0L, 13000)}});
    // A fractional exponent is rounded to nearest with ties to even: 0,5 becomes 0 and 1,5 becomes
    // 2, giving 1 and 4. Cutting -4294967296 to 32 bits would give 0 and a result of 1 instead of
    // 0. 2^-16445 is the smallest denormal, so it must survive.
    ExpectValues({{"ldexp(3;2)", 12},
                  {"ldexp(1;0,5)", 1},
                  {"ldexp(1;1,5)", 4},
                  {"ldexp(1;-4294967296)", 0},
                  {"ldexp(0;4294967296)", 0},
                  {"ldexp(1;-16445)", std::ldexp(1.0L, -16445)}});
    // 16384 is one past the largest exponent the extended format holds.
    ExpectFaults(
        {{"ldexp(1;4294967296)", FaultKind::Overflow}, {"ldexp(1;16384)", FaultKind::Overflow}});
}

TEST(Evaluate, RoundToWorksInDoublePrecisionSteps) {
    // The second operand is the power of ten to round to, ties to even: 1250 with 2 is 12.5
    // hundreds, so 12, giving 1200. Expected fractions are double constants widened afterwards,
    // because 3.14 and 3.14L differ in their last bits.
    ExpectValues({{"roundto(1234,5678;2)", 1200},
                  {"roundto(3,14159;-2)", static_cast<long double>(3.14)},
                  {"roundto(1250;2)", 1200},
                  {"roundto(2,5;0)", 2},
                  {"roundto(3,5;0)", 4},
                  {"roundto(1e20;0)", 1e20L},
                  {"roundto(5;127)", 0},
                  {"roundto(1;-128)", 1},  // the lowest d is a valid call
                  {"roundto(0,25;-128)", static_cast<long double>(0.25)}});
    // The power of ten must lie from -128 to 127; the first two cases are the nearest values
    // outside.
    ExpectCodes({{"roundto(1;128)", 103}, {"roundto(1;-129)", 103}, {"roundto(1;1e30)", 103}});
    // 1e400 fits the extended format but not a double, so the narrowing faults.
    ExpectFaults({{"roundto(1e400;0)", FaultKind::Overflow}});
}

TEST(Evaluate, ChoiceAndSign) {
    // The last three operands lie outside double's range: narrowed first, 1e-400 would become 0
    // and lose its sign.
    ExpectValues({{"max(2;3)", 3},
                  {"min(2;3)", 2},
                  {"max(-1;-2)", -1},
                  {"min(3;3)", 3},
                  {"sign(-3)", -1},
                  {"sign(0)", 0},
                  {"sign(2,5)", 1},
                  {"sign(1e-400)", 1},
                  {"sign(-1e-400)", -1},
                  {"sign(1e400)", 1}});
}

TEST(Evaluate, OperandCountErrors) {
    // Code 10 means an operation found too few operands, 14 that values were left over at the end.
    // "2()" is an implied product whose second factor is missing.
    ExpectCodes({{"max(2)", 10},
                 {"logn(8)", 10},
                 {"2()", 10},
                 {"sin()", 10},
                 {"max(2;3;4)", 14},
                 {"(1;2)", 14},
                 {"sin(1;2)", 14},
                 {"a", 4},
                 {"a+1", 4}});
}

TEST(Evaluate, ValuesAfterEachKindOfEnding) {
    TExpression e;
    ASSERT_TRUE(e.Compile("max(2)"));
    e.Evaluate();
    ASSERT_EQ(e.Values.Count, 1) << "code 10 takes nothing off the stack";
    EXPECT_EQ(e.Values[0].Value, 2);

    // The stack holds 5, 1 and 0 when the division fails. It has removed 1 and 0, and the addition
    // never runs, so 5 remains.
    ASSERT_TRUE(e.Compile("5+1/0"));
    e.Evaluate();
    ASSERT_EQ(e.Values.Count, 1) << "a failed guard has taken its operands";
    EXPECT_EQ(e.Values[0].Value, 5);

    // max takes the top two values, 3 and 4, and leaves 2 and 4. Evaluate returns 0 because of the
    // error, while ResultValue still reads the bottom entry, 2.
    ASSERT_TRUE(e.Compile("max(2;3;4)"));
    EXPECT_EQ(e.Evaluate(), 0);
    EXPECT_EQ(ErrorCode, 14);
    EXPECT_EQ(e.Values.Count, 2);
    EXPECT_EQ(e.ResultValue(), 2);

    ASSERT_TRUE(e.Compile("7"));
    EXPECT_EQ(e.Evaluate(), 7);
    // Compiling a new text does not clear Values: the 7 checked below comes from the run before
    // this one.
    ASSERT_TRUE(e.Compile("exp(20000)"));
    EXPECT_THROW(e.Evaluate(), EOverflow);
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_EQ(e.Values.Count, 1) << "a fault leaves the previous stack";
    EXPECT_EQ(e.ResultValue(), 7);
}

namespace {
std::uint16_t ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
// Pending exception flags are cleared before the load. If the new word unmasks an exception whose
// flag is still set, the next waiting x87 instruction would trap.
void SetControlWord(std::uint16_t word) {
    asm volatile("fclex\n\tfldcw %0" : : "m"(word));
}
// The low six bits are the exception flags, which the tests select with 0x3F; 0x08 is overflow.
std::uint16_t StatusWord() {
    std::uint16_t word;
    asm volatile("fnstsw %0" : "=m"(word));
    return word;
}
}  // namespace

// Whatever x87 control word the program inherits, every evaluation runs at
// 64-bit precision, rounding to nearest, with the exceptions masked.
TEST(Evaluate, RunsUnderItsOwnControlWord) {
    const struct {
        const char* name;
        std::uint16_t word;
    } inherited[] = {
        {"53-bit precision", 0x027F},
        {"24-bit precision", 0x007F},
        {"rounding up", 0x0B7F},
        {"rounding toward zero", 0x0F7F},
        {"overflow, division by zero and invalid unmasked", 0x0372},
    };
    for (const auto& c : inherited) {
        SCOPED_TRACE(c.name);
        SetControlWord(c.word);
        TExpression e;
        // 2^63+1 needs all 64 bits. At 53 bits, rounded to nearest, the 1 is lost and the result
        // is 0.
        ASSERT_TRUE(e.Compile("2^63+1-2^63"));
        EXPECT_EQ(e.Evaluate(), 1) << "all 64 bits of the significand";
        // Set again before each formula, since an evaluation leaves its own word in place and the
        // next one would no longer meet the inherited word.
        SetControlWord(c.word);
        ASSERT_TRUE(e.Compile("1/3"));
        EXPECT_EQ(e.Evaluate(), 1.0L / 3);
        SetControlWord(c.word);
        // Sensitive to the rounding direction: 1/3 cut toward zero and multiplied by 3 lands just
        // below 1, so the difference would not be 0.
        ASSERT_TRUE(e.Compile("1/3*3-1"));
        EXPECT_EQ(e.Evaluate(), 0);
        SetControlWord(c.word);
        ASSERT_TRUE(e.Compile("exp(12000)"));
        EXPECT_THROW(e.Evaluate(), EOverflow) << "a fault, not a trap";
        EXPECT_EQ(ControlWord(), 0x037F);
        EXPECT_EQ(StatusWord() & 0x3F, 0) << "no fault's flag left standing";
    }
}

// A run that checks its results once at its end reads the x87 fault flags:
// a flag someone else left standing must change no result and hide no
// fault, and is cleared.
TEST(Evaluate, AFaultFlagLeftStandingChangesNothing) {
    // The volatile operands make the multiplication happen at run time; folded by the compiler, it
    // would raise no flag.
    const auto raiseOverflowFlag = [] {
        volatile long double big = 1e4900L;
        volatile long double product = big * big;
        (void)product;
        ASSERT_NE(StatusWord() & 0x08, 0);
    };
    TExpression e;
    const std::int32_t x = e.Constants.Add("x", 0);
    ASSERT_TRUE(e.Compile("(x+1)*(x-1)/(x*x+1)"));
    for (const long double value : {0.5L, 3.0L, -7.25L}) {
        SCOPED_TRACE(static_cast<double>(value));
        e.Constants.SetValueAt(x, value);
        raiseOverflowFlag();
        EXPECT_EQ(e.EvaluateResult(), (value + 1) * (value - 1) / (value * value + 1));
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(StatusWord() & 0x3F, 0) << "the flag cleared";
    }
    // x itself is finite; x*x would be 1e6000. This shows a real overflow is still found after the
    // runs with a stale flag.
    e.Constants.SetValueAt(x, 1e3000L);
    EXPECT_THROW(e.EvaluateResult(), EOverflow) << "x*x overflows";
    EXPECT_EQ(StatusWord() & 0x3F, 0);
}

// Arithmetic on an infinity or a NaN raises no fault flag, so a name that
// holds one is checked at its first use, on every path: the fault is the one
// Evaluate finds, for the value only as for the whole stack.
TEST(Evaluate, ANameThatIsNotFiniteFaultsAtItsFirstArithmetic) {
    // Gives the fault's kind, or an empty optional when the evaluation returns normally.
    const auto faultOf = [](const std::function<long double()>& evaluate) {
        std::optional<FaultKind> kind;
        try {
            evaluate();
        } catch (const EMathError&) {
            kind = CurrentFault().kind;
        }
        return kind;
    };
    for (const char* text : {"x+1", "2*x-1", "(x+1)*(x-1)/(x*x+1)"})
        for (const long double value : {HUGE_VALL, -HUGE_VALL, std::nanl("")}) {
            SCOPED_TRACE(text + std::string(" at ") + std::to_string(static_cast<double>(value)));
            TExpression e;
            e.Constants.SetValue("x", value);
            ASSERT_TRUE(e.Compile(text));
            const std::optional<FaultKind> expected = faultOf([&e] { return e.Evaluate(); });
            // Without this, two evaluations that both failed to fault would compare equal below.
            ASSERT_TRUE(expected.has_value());
            EXPECT_EQ(faultOf([&e] { return e.EvaluateResult(); }), expected);
        }
}

// A pass sets the words once for the evaluations inside it; once every pass
// has closed, however it was left, each evaluation checks them again.
TEST(Evaluate, AClosedPassLeavesTheCheckToEachEvaluation) {
    constexpr std::uint16_t k53BitPrecision = 0x027F;
    TExpression e;
    ASSERT_TRUE(e.Compile("2^63+1-2^63"));
    SetControlWord(k53BitPrecision);
    {
        const floating_point::Pass outer;
        EXPECT_EQ(ControlWord(), 0x037F) << "set as the pass opens";
        EXPECT_EQ(e.EvaluateResult(), 1);
        // Opened while outer is still open; both close at the end of the block, inner first.
        const floating_point::Pass inner;
        EXPECT_EQ(e.EvaluateResult(), 1);
    }
    // The word is spoiled only after both passes have closed. If one were still taken for open,
    // the evaluation would run at 53 bits and give 0.
    SetControlWord(k53BitPrecision);
    EXPECT_EQ(e.EvaluateResult(), 1) << "after nested passes";
    try {
        // Named so that it lives until the throw; unwinding then closes it.
        const floating_point::Pass left;
        throw std::runtime_error("left by an exception");
    } catch (const std::runtime_error&) {
    }
    SetControlWord(k53BitPrecision);
    EXPECT_EQ(e.EvaluateResult(), 1) << "after a pass left by an exception";
}

// A name with the number step after it runs as one fused step; it must give
// what the two steps give, errors and faults included.
TEST(Evaluate, FusedNameAndNumberStepsKeepTheirMeaning) {
    // The cases put the number on either side of the name, and y is never defined, so a fused step
    // must still report an unknown name. x/0 must give code 100 with the value 0.
    const struct {
        const char* text;
        long double x;
        long double expected;
        int code;
    } cases[] = {
        {"x+1", 2.5L, 3.5L, 0},   {"x-1", 2.5L, 1.5L, 0},
        {"1-x", 2.5L, -1.5L, 0},  {"x*3", 2.5L, 7.5L, 0},
        {"x/4", 2.5L, 0.625L, 0}, {"x/0", 2.5L, 0, 100},
        {"x^3", -2, -8, 0},       {"x^3/5+x^2-x", 2, 8 / 5.0L + 4 - 2, 0},
        {"2*(x+1)", 1, 4, 0},     {"x+1+y", 1, 0, 4},
        {"y^2", 1, 0, 4},         {"x^65", 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TExpression e;
        e.Constants.SetValue("x", c.x);
        ASSERT_TRUE(e.Compile(c.text));
        EXPECT_EQ(e.Evaluate(), c.expected);
        EXPECT_EQ(ErrorCode, c.code);
    }
    TExpression overflow;
    // Both factors are finite, so the overflow can come only from the product.
    overflow.Constants.SetValue("x", 1e4000L);
    ASSERT_TRUE(overflow.Compile("x*1e4000"));
    EXPECT_THROW(overflow.Evaluate(), EOverflow);
}
