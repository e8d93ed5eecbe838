// Series evaluation: the generated code must give what the interpreter gives,
// to the last bit, with the same codes, the same fault at the same sample,
// and the same stop; the interpreter path must be what EvaluateResult gives
// one value at a time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SeriesCode.h"
#include "UExpressions.h"

namespace {
struct Series {
    std::vector<long double> values;
    std::vector<std::int32_t> codes;
    std::size_t evaluated = 0;
    std::optional<FaultKind> fault;
    bool generatedCode = false;
};

Series Evaluate(TExpression& expression, std::int32_t slot, const std::vector<long double>& xs,
                bool allowGeneratedCode) {
    Series series;
    series.values.assign(xs.size(), -1);
    series.codes.assign(xs.size(), -1);
    const SeriesOutcome outcome = expression.EvaluateSeries(
        slot, xs, series.values.data(), series.codes.data(), allowGeneratedCode);
    series.evaluated = outcome.end.evaluated;
    series.generatedCode = outcome.end.generatedCode;
    if (outcome.fault) {
        EXPECT_EQ(outcome.fault->line, outcome.end.evaluated) << "a fault names its sample";
        series.fault = outcome.fault->kind;
    }
    return series;
}

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

void ExpectSame(const Series& interpreted, const Series& generated) {
    ASSERT_EQ(interpreted.evaluated, generated.evaluated);
    EXPECT_EQ(interpreted.fault, generated.fault);
    for (std::size_t i = 0; i < interpreted.evaluated; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(interpreted.codes[i], generated.codes[i]);
        EXPECT_TRUE(SameBits(interpreted.values[i], generated.values[i]))
            << static_cast<double>(interpreted.values[i]) << " vs "
            << static_cast<double>(generated.values[i]);
    }
}

bool GeneratorIsOn() {
    return SeriesCodeEnabled();
}

// The plotter's 401 values of x, then the same far out and close in, where
// results overflow, vanish into denormals, or fault.
std::vector<std::vector<long double>> SampleSets() {
    std::vector<long double> plot, far, near;
    for (int i = -200; i <= 200; ++i) {
        plot.push_back(static_cast<long double>(i) / 10);
        far.push_back(static_cast<long double>(i) * 1e1230L);
        near.push_back(static_cast<long double>(i) * 1e-1240L);
    }
    return {plot, far, near};
}

// Why a formula whose steps the generator covers still runs interpreted.
enum class Interpreted { Never, TooDeep, MissingName };

struct SeriesCase {
    const char* text;
    Interpreted despiteSteps = Interpreted::Never;
};

void PrintTo(const SeriesCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

// Whether the formula's program holds only steps of kGeneratedSteps.
bool StepsAreGenerated(const TExpression& expression) {
    return GeneratorCoversSteps(BuildProgram(expression.Tokens));
}

TExpression SeriesExpression(std::int32_t& slot) {
    TExpression expression;
    slot = expression.Constants.Add("x", 0);
    expression.Constants.SetValue("a", 2.5L);
    expression.Constants.SetValue("zero", 0);
    expression.Constants.SetValue("big", 1e4931L);
    expression.Constants.SetValue("tiny", 1e-4931L);
    return expression;
}

class SeriesAgreement : public testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesAgreement, GeneratedCodeGivesTheInterpretersBits) {
    const SeriesCase& c = GetParam();
    std::int32_t slot = 0;
    TExpression expression = SeriesExpression(slot);
    ASSERT_TRUE(expression.Compile(c.text)) << ErrorCode;
    const bool covered = StepsAreGenerated(expression) && c.despiteSteps == Interpreted::Never;
    for (const std::vector<long double>& xs : SampleSets()) {
        const Series interpreted = Evaluate(expression, slot, xs, false);
        ExpectSame(interpreted, Evaluate(expression, slot, xs, true));  // perhaps its first sight
        const Series generated = Evaluate(expression, slot, xs, true);
        ExpectSame(interpreted, generated);
        EXPECT_FALSE(interpreted.generatedCode);
        // A pass with a fault is always the interpreter's.
        const bool expected = GeneratorIsOn() && covered && !interpreted.fault;
        EXPECT_EQ(generated.generatedCode, expected);
    }
}

// The series' stopping rules applied by hand, one value at a time through
// `evaluate`.
template <class Evaluation>
Series ByHand(TExpression& expression, std::int32_t slot, const std::vector<long double>& xs,
              Evaluation evaluate) {
    Series series;
    series.values.assign(xs.size(), -1);
    series.codes.assign(xs.size(), -1);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        expression.Constants.SetValueAt(slot, xs[i]);
        try {
            series.values[i] = evaluate();
        } catch (const EMathError&) {
            series.fault = CurrentFault(i).kind;
            break;
        }
        series.codes[i] = ErrorCode;
        ++series.evaluated;
        if (ErrorCode != kErrNone && ErrorCode < kErrFirstDomainError) break;
    }
    return series;
}

// The same values one at a time, as EvaluateResult gives them once the
// program has run often enough to get generated code.
Series OneAtATime(TExpression& expression, std::int32_t slot, const std::vector<long double>& xs) {
    for (std::uint32_t run = 0; run < 2 * TExpression::kRunsBeforeGeneratedCode + 2; ++run) {
        expression.Constants.SetValueAt(slot, 1);
        try {
            expression.EvaluateResult();
        } catch (const EMathError&) {
            // a formula that faults at 1: its runs count all the same
        }
    }
    return ByHand(expression, slot, xs, [&expression] { return expression.EvaluateResult(); });
}

// The interpreter's series checks its results once at the end of each run
// where a fault would raise a flag; Evaluate checks every step's result as
// it is made. They must agree on every value, code and fault.
TEST_P(SeriesAgreement, TheInterpretersSeriesIsWhatEachStepCheckedGives) {
    std::int32_t slot = 0;
    TExpression expression = SeriesExpression(slot);
    ASSERT_TRUE(expression.Compile(GetParam().text)) << ErrorCode;
    for (const std::vector<long double>& xs : SampleSets())
        ExpectSame(ByHand(expression, slot, xs, [&expression] { return expression.Evaluate(); }),
                   Evaluate(expression, slot, xs, false));
}

TEST_P(SeriesAgreement, OneValueAtATimeGivesTheInterpretersBits) {
    std::int32_t slot = 0;
    TExpression expression = SeriesExpression(slot);
    ASSERT_TRUE(expression.Compile(GetParam().text)) << ErrorCode;
    for (const std::vector<long double>& xs : SampleSets())
        ExpectSame(Evaluate(expression, slot, xs, false), OneAtATime(expression, slot, xs));
}

// Formulas over every step the generator covers, and beyond it.
const SeriesCase kSeriesCases[] = {
    {"x^3/5+x^2-x"},
    {"(x+1)*(x-1)/(x*x+1)"},
    {"x+1-x*2+x/3-x*4+x/5-x*6+x/7-x*8+x/9-x*10"},
    {"1/x"},
    {"x/zero"},
    {"a/x/x"},
    {"x/(x-x)"},
    {"1-a/x"},
    {"a-x"},
    {"x-a"},
    {"x+a"},
    {"a+1"},
    {"a-1"},
    {"a*3"},
    {"a/3"},
    {"a^3"},
    {"(x+1)*3-2"},
    {"sqrt(x)"},
    {"sqrt(-x)+1"},
    {"abs(x)"},
    {"-x"},
    {"sqr(x-1)"},
    {"max(x;0)"},
    {"min(x;-0)"},
    {"max(-0;x*0)"},
    {"min(x*a;x/a)"},
    {"x^2"},
    {"x^64"},
    {"(x-1)^7"},
    {"(x*0)^3"},
    {"a^5*x"},
    {"x*x*x*x*x*x*x"},
    {"x*big"},
    {"x/tiny"},
    {"x*tiny/big"},
    {"big*big/x"},
    {"3"},
    {"a"},
    {"1/0"},
    {"((((((x+1)*(x+2))*(x+3))*(x+4))*(x+5))*(x+6))"},
    {"1+(2+(3+(4+(5+(6+(7+(8+(9+x))))))))", Interpreted::TooDeep},
    {"x+y", Interpreted::MissingName},
    {"sin(x)"},
    {"cos(x*a)+sin(x)*tan(x)"},
    {"1+(2+(3+(4+(5+(6+cos(x))))))"},  // a call with six values held under it
    {"sin(x*1e20)+cos(x*1e7)"},        // from 2^63 0, beyond the kernel the C library's
    {"tan(x*1e20)"},                   // an invalid operation: the interpreter's
    {"tan(x*big)"},
    {"x*big+sqrt(-1)"},  // an overflow, then a domain error: the overflow is the fault
    {"sqrt(-1)+x*big"},  // a domain error stops the run before the overflow
    {"tan(x*big)+sqrt(-a)"},
    // Steps beyond the generator.
    {"ln(x)"},
    {"x^0,5"},
    {"x^-2"},
    {"int(x)"},
    {"x*1e4931"},
    {"x%3"},
};

INSTANTIATE_TEST_SUITE_P(Formulas, SeriesAgreement, testing::ValuesIn(kSeriesCases));

// Every step of kGeneratedSteps is met by some formula above that runs as
// generated code, so a step listed but not generated fails a test.
TEST(Series, EveryGeneratedStepIsExercised) {
    std::set<std::uint8_t> met;
    for (const SeriesCase& c : kSeriesCases) {
        std::int32_t slot = 0;
        TExpression expression = SeriesExpression(slot);
        ASSERT_TRUE(expression.Compile(c.text));
        if (!StepsAreGenerated(expression) || c.despiteSteps != Interpreted::Never) continue;
        for (const TProgram::Step& step : BuildProgram(expression.Tokens).steps)
            met.insert(step.op);
    }
    for (const std::uint8_t step : kGeneratedSteps) EXPECT_TRUE(met.contains(step)) << int{step};
}

TEST(Series, StopsAtTheFirstFaultWithTheSamplesBeforeIt) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    expression.Constants.SetValue("big", 1e4927L);
    ASSERT_TRUE(expression.Compile("x*x*big"));
    const std::vector<long double> xs{1, 2, 100, 1000, 3};
    for (const bool allow : {false, true}) {
        const Series series = Evaluate(expression, slot, xs, allow);
        EXPECT_EQ(series.evaluated, 3u);  // 1000^2 × 1e4929 overflows
        EXPECT_EQ(series.fault, FaultKind::Overflow);
        EXPECT_EQ(series.values[2], 10000 * 1e4927L);
        EXPECT_FALSE(series.generatedCode);
    }
}

TEST(Series, StopsAfterACodeThatIsTheSameAtEveryValue) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    ASSERT_TRUE(expression.Compile("x+y"));
    const Series series = Evaluate(expression, slot, {1, 2, 3}, true);
    EXPECT_EQ(series.evaluated, 1u);
    EXPECT_EQ(series.codes[0], kErrUnknownName);
    EXPECT_FALSE(series.fault);
}

TEST(Series, OtherNamesAreReadAtEachRunAndTheSlotKeepsItsValue) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 7);
    expression.Constants.SetValue("a", 2);
    ASSERT_TRUE(expression.Compile("x*a+1"));
    EXPECT_EQ(Evaluate(expression, slot, {1, 2}, true).values, (std::vector<long double>{3, 5}));
    expression.Constants.SetValue("a", 10);
    EXPECT_EQ(Evaluate(expression, slot, {1, 2}, true).values, (std::vector<long double>{11, 21}));
    // Renamed in place: "a" is gone, so the series stops at once.
    expression.Constants.Names[static_cast<std::size_t>(expression.Constants.IndexOf("a"))] = "b";
    const Series missing = Evaluate(expression, slot, {1, 2}, true);
    EXPECT_EQ(missing.evaluated, 1u);
    EXPECT_EQ(missing.codes[0], kErrUnknownName);
    long double x = 0;
    ASSERT_TRUE(expression.Constants.Find("x", x));
    EXPECT_EQ(x, 7);
}

// The engine never makes an infinity or a NaN, but a caller may hand one
// over: the interpreter's rules then hold, fault for fault.
TEST(Series, ValuesThatAreNotFiniteGetTheInterpretersRules) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    expression.Constants.SetValue("a", 1);
    const long double infinity = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (const char* text : {"x+1", "x*a", "a*2+x"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(expression.Compile(text));
        for (const std::vector<long double>& xs :
             {std::vector<long double>{1, 2, infinity}, std::vector<long double>{nan, 1}}) {
            Evaluate(expression, slot, xs, true);  // its first sight
            ExpectSame(Evaluate(expression, slot, xs, false), Evaluate(expression, slot, xs, true));
        }
        ExpectSame(Evaluate(expression, slot, {1, infinity, nan}, false),
                   OneAtATime(expression, slot, {1, infinity, nan}));
        expression.Constants.SetValue("a", infinity);
        ExpectSame(Evaluate(expression, slot, {1, 2}, false), OneAtATime(expression, slot, {1, 2}));
        Evaluate(expression, slot, {1, 2}, true);
        ExpectSame(Evaluate(expression, slot, {1, 2}, false),
                   Evaluate(expression, slot, {1, 2}, true));
        expression.Constants.SetValue("a", 1);
    }
}

TEST(Series, ANewTextGetsNewCode) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    ASSERT_TRUE(expression.Compile("x+1"));
    EXPECT_EQ(Evaluate(expression, slot, {1}, true).values[0], 2);
    ASSERT_TRUE(expression.Compile("x+2"));
    EXPECT_EQ(Evaluate(expression, slot, {1}, true).values[0], 3);
    TExpression copy = expression;
    ASSERT_TRUE(expression.Compile("x*5"));
    EXPECT_EQ(Evaluate(copy, slot, {1}, true).values[0], 3);
    EXPECT_EQ(Evaluate(expression, slot, {1}, true).values[0], 5);
}

// Placing code costs more than one curve's evaluations on some systems, so
// a program runs in the interpreter the first time and gets code the next.
TEST(Series, AProgramGetsCodeTheSecondTimeItIsAskedFor) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    ASSERT_TRUE(expression.Compile("x*7,125+3,0625"));  // a text no other test uses
    EXPECT_FALSE(Evaluate(expression, slot, {1, 2}, true).generatedCode);
    EXPECT_EQ(Evaluate(expression, slot, {1, 2}, true).generatedCode, GeneratorIsOn());
    TExpression another;  // the code is the program's, not the object's
    another.Constants.Add("x", 0);
    ASSERT_TRUE(another.Compile("x*7,125+3,0625"));
    EXPECT_EQ(Evaluate(another, slot, {1, 2}, true).generatedCode, GeneratorIsOn());
}

TEST(Series, TheEnvironmentCanTurnTheGeneratorOff) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    ASSERT_TRUE(expression.Compile("x+1"));
    Evaluate(expression, slot, {1, 2}, true);
    const Series series = Evaluate(expression, slot, {1, 2}, true);
    const char* setting = std::getenv("TESSALY_JIT");
    if (setting != nullptr && std::string(setting) == "0") {
        EXPECT_FALSE(series.generatedCode);
    }
    EXPECT_EQ(series.generatedCode, GeneratorIsOn());
}

// Code made without a series name has a one-value entry, whatever its steps,
// calls included: it must give the interpreter's value, error code and
// registers back (a failed guard leaves from between two calls).
TEST(Series, TheOneValueEntryOfCodeThatCallsGivesTheInterpretersResult) {
    if (!GeneratorIsOn()) GTEST_SKIP() << "no code generator";
    TExpression expression;
    expression.Constants.SetValue("a", 0.75L);
    expression.Constants.SetValue("b", 2);
    for (const char* text : {"sin(a)*cos(b)+tan(a*b)", "1+(2+(3+(b*sin(a))))",
                             "sin(a)+sqrt(-b)+cos(a)", "sqrt(b)*sin(a/b)"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(expression.Compile(text));
        const TProgram program = BuildProgram(expression.Tokens);
        const auto code = SeriesCode::Generate(program, -1);
        ASSERT_NE(code, nullptr);
        std::vector<const long double*> names;
        long double values[2];
        for (const std::string& name : program.names) {
            values[names.size()] = name == "a" ? 0.75L : 2.0L;
            names.push_back(&values[names.size()]);
        }
        const long double expected = expression.Evaluate();
        const std::int32_t expectedCode = ErrorCode;
        std::int32_t errorCode = -2;
        const long double value = code->RunOnce(names.data(), errorCode);
        EXPECT_EQ(errorCode, expectedCode);
        EXPECT_TRUE(SameBits(value, expected))
            << static_cast<double>(value) << " vs " << static_cast<double>(expected);
    }
}

// No page is ever writable and executable at once.
TEST(Series, NoMappingIsWritableAndExecutable) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    ASSERT_TRUE(expression.Compile("x^3/5+x^2-x"));
    Evaluate(expression, slot, {1}, true);
    ASSERT_EQ(Evaluate(expression, slot, {1}, true).generatedCode, GeneratorIsOn());
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    while (std::getline(maps, line)) EXPECT_EQ(line.find(" rwx"), std::string::npos) << line;
}
}  // namespace
