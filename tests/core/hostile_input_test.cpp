// Hostile input: what a paste or a script can throw at the calculator. Each
// case runs through the engine, a sheet pass and a redraw, and ends with its
// documented result. One parameterised test per case, so that the run shows
// what each one took.
#include <gtest/gtest.h>

#include <functional>

#include "Exceptions.h"
#include "Plotter.h"
#include "Raster.h"
#include "Sheet.h"
#include "UExpressions.h"

namespace {
// Each table row builds one line of input, runs it as a one-line sheet and then redraws it, and
// compares the text shown and the way the plot ended with the row's expectations. Two further
// tests need more than one line: a long chain of assignments, and an expression object reused
// after evaluations that throw. The second also checks the global ErrorCode, which faults and
// clean lines share.
std::string Repeat(const std::string& unit, std::size_t times) {
    std::string text;
    text.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

// One row of the table. The sheet and the plot may judge the same line differently: an assignment
// such as a=1 has a sheet result but is a syntax error to the plotter.
struct HostileCase {
    std::string name;
    std::function<std::string()> line;  // built lazily: some are megabytes
    std::string sheetResult;            // the result line of the line alone on a sheet
    PlotEnd plotEnd;
};

std::vector<std::string> Sheet(const std::string& line) {
    std::vector<std::string> shown;
    // The outcome RunSheet returns is dropped here, so a fault is seen only through the text
    // passed to the callback.
    RunSheet({line}, [&](const std::string& l) { shown.push_back(l); });
    return shown;
}

const std::string kNested = std::string(100000, '(') + "1" + std::string(100000, ')');

// Expected values follow from the counts: MegabyteLine adds 2^19 ones and a last one, 524288 + 1 =
// 524289, and SeparatedMinusSigns has an even number of signs, so 2 stays positive.
const HostileCase kCases[] = {
    {"NestedBrackets", [] { return kNested; }, "1", PlotEnd::AllLines},
    {"UnbalancedNesting", [] { return std::string(100000, '[') + "x"; },
     "Nombre différent de parenthèses ouvrantes et fermantes", PlotEnd::SyntaxError},
    {"NestedFunctions", [] { return Repeat("abs(", 100000) + "1" + std::string(100000, ')'); }, "1",
     PlotEnd::AllLines},
    {"MegabyteLine", [] { return Repeat("1+", 1 << 19) + "1"; }, "524289", PlotEnd::AllLines},
    {"ImplicitMultiplications", [] { return "a=" + Repeat("1 ", 200000); }, "a=1",
     PlotEnd::SyntaxError},
    {"SeparatedMinusSigns", [] { return Repeat("- ", 100000) + "2"; }, "2", PlotEnd::AllLines},
    {"NulByte",
     [] {
         // The length is explicit because a plain C string would end at the NUL, leaving "1+". The
         // literal is split so that the 2 isn't read as part of the octal escape.
         return std::string(
             "1+\0"
             "2",
             4);
     },
     "Caractère inconnu", PlotEnd::SyntaxError},
    {"ControlCharacters",
     [] {
         // Split because a hex escape takes every hex digit after it: \x7f2 would be one escape,
         // out of range for a char.
         return std::string(
             "1\x01+\x7f"
             "2");
     },
     "Caractère inconnu", PlotEnd::SyntaxError},
    {"InvalidUtf8", [] { return std::string("\xff\xfe\xc3"); }, "Caractère inconnu",
     PlotEnd::SyntaxError},
    {"UnicodeMinus", [] { return std::string("3 \xE2\x88\x92 1"); }, "Caractère inconnu",
     PlotEnd::SyntaxError},
    {"LongName", [] { return std::string(10000, 'n') + "=2"; }, std::string(10000, 'n') + "=2",
     PlotEnd::SyntaxError},
    {"LongNumber", [] { return std::string(10000, '7'); }, "Format de nombre incorrect",
     PlotEnd::SyntaxError},
    {"LongFraction", [] { return "0," + std::string(10000, '3'); }, "0,333333333333333",
     PlotEnd::AllLines},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};
}  // namespace

TEST_P(HostileInput, EndsWithItsDocumentedResult) {
    const HostileCase& c = GetParam();
    const std::string line = c.line();
    const std::vector<std::string> shown = Sheet(line);
    // Stops the test before shown[0] is read from an empty vector.
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0], c.sheetResult);
    Raster raster;
    EXPECT_EQ(Redraw({line}, raster).end, c.plotEnd);
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return test.param.name; });

TEST(HostileInputSheet, HundredThousandLines) {
    std::vector<std::string> lines{"a=0"};
    // Every line reads the value the line before assigned: 99999 increments from 0 end at 99999,
    // and a skipped line would lower the total.
    for (int i = 1; i < 100000; ++i) lines.push_back("a=a+1");
    std::size_t count = 0;
    std::string last;
    EXPECT_EQ(RunSheet(lines, [&](const std::string& l) { ++count, last = l; }).end,
              SheetEnd::AllValues);
    EXPECT_EQ(count, 100000U);
    EXPECT_EQ(last, "a=99999");
}

TEST(HostileInputEngine, EveryFaultIsFollowedByACleanLine) {
    // Each row carries its own check because EXPECT_THROW needs the exception type at compile
    // time. The exponent 4294967297 is 2^32 + 1: cut to 32 bits it would be 1 and give -2 instead
    // of an overflow.
    const std::pair<const char*, std::function<void(TExpression&)>> faults[] = {
        {"exp(12000)", [](TExpression& e) { EXPECT_THROW(e.Evaluate(), EOverflow); }},
        {"0^-1", [](TExpression& e) { EXPECT_THROW(e.Evaluate(), EZeroDivide); }},
        {"tan(1e19)", [](TExpression& e) { EXPECT_THROW(e.Evaluate(), EInvalidOp); }},
        {"(-2)^4294967297", [](TExpression& e) { EXPECT_THROW(e.Evaluate(), EOverflow); }},
        {"1e4932*10", [](TExpression& e) { EXPECT_THROW(e.Evaluate(), EOverflow); }},
    };
    // One object serves all the rows, so state left by a fault would show in the next compile or
    // evaluation.
    TExpression expression;
    for (const auto& [text, raise] : faults) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(expression.Compile(text));
        raise(expression);
        EXPECT_EQ(ErrorCode, 0);
        ASSERT_TRUE(expression.Compile("1+1"));
        EXPECT_EQ(expression.Evaluate(), 2);
        EXPECT_EQ(ErrorCode, 0);
        std::vector<std::string> shown;
        const SheetOutcome outcome =
            RunSheet({"a=1", text}, [&](const std::string& l) { shown.push_back(l); });
        ASSERT_TRUE(outcome.fault);
        EXPECT_EQ(outcome.fault->line, 1U);
        EXPECT_EQ(shown, std::vector<std::string>{"a=1"});
        EXPECT_EQ(Sheet("2*3"), std::vector<std::string>{"6"});
    }
}
