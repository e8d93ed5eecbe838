/*
 * Feeds small sheets to RunSheet and compares the lines its callback receives, and the way the
 * pass ends, with the expected ones. RunLines gathers one pass, and ExpectSheets runs a group of
 * cases that share one expected end. The sheet meant to raise a fault calls RunSheet directly,
 * because RunLines counts a fault as a failed expectation. The last two tests check how text is
 * cut into lines and that the function help agrees with the operator table.
 */
#include "Sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Exceptions.h"
#include "FunctionHelp.h"
#include "Lines.h"
#include "UOperateur.h"

namespace {
struct SheetResult {
    std::vector<std::string> lines;
    SheetEnd end;
};

SheetResult RunLines(const std::vector<std::string>& input) {
    SheetResult result{{}, SheetEnd::AllValues};
    const SheetOutcome outcome =
        RunSheet(input, [&](const std::string& line) { result.lines.push_back(line); });
    EXPECT_FALSE(outcome.fault);
    result.end = outcome.end;
    return result;
}

using Lines = std::vector<std::string>;

struct SheetCase {
    Lines input;
    Lines output;
};

// `end` holds for the whole list, so sheets that stop at a message need a call apart from those
// that give values throughout. The trace names a case by its first line; front() is undefined on
// an empty vector, hence the test before it.
void ExpectSheets(std::initializer_list<SheetCase> cases, SheetEnd end = SheetEnd::AllValues) {
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.input.empty() ? "(empty)" : c.input.front());
        const SheetResult result = RunLines(c.input);
        EXPECT_EQ(result.lines, c.output);
        EXPECT_EQ(result.end, end);
    }
}
}  // namespace

TEST(Sheet, DefaultSheet) {
    // x and y are the cosine and sine of the same c, so total must show 1 whatever c is. The other
    // results show 15 significant digits.
    ExpectSheets({{{"a=10", "b=5^0.3", "c=a+ln(b)", "x=cos(c)", "y=sin(c)", "total=x^2+y^2"},
                   {"a=10", "b=1,62065659669276", "c=10,4828313737302", "x=-0,490569270446552",
                    "y=-0,871402198122967", "total=1"}}});
}

// Whole powers far beyond what squaring keeps accurate show their true
// digits, and a negative base takes any whole power.
TEST(Sheet, WholePowersShowTheirTrueDigits) {
    // The exponents straddle the 32-bit limit: 2147483647 is the largest signed int, and
    // 2147483648 is one more and even, so -1 gives 1. A half to the power 3000000000 is far below
    // the smallest long double and must show 0 without a fault.
    ExpectSheets({
        {{"1.000001^1000000"}, {"2,71828046931944"}},
        {{"1.0000001^100000000"}, {"22026,4547814633"}},
        {{"1.0000001^2147483647"}, {"1,83664458919971E93"}},
        {{"1.0000001^-1000000000"}, {"3,7200945766386E-44"}},
        {{"(-1)^2147483648"}, {"1"}},
        {{"(-0,5)^3000000000"}, {"0"}},
        {{"(-1,0000001)^3000000000"}, {"1,94239725876406E130"}},
    });
}

TEST(Sheet, NamesAndBareLines) {
    // Blank text counts as 0, on a bare line as after "=". Names match in any case but are shown
    // as typed: " A =5" prints "A=5", and a*2 then finds it and gives 10.
    ExpectSheets({
        {{}, {}},
        {{"", "   ", "()"}, {"0", "0", "0"}},
        {{"a=", "a+1"}, {"a=0", "1"}},
        {{"a=   ", "b=a"}, {"a=0", "b=0"}},
        {{" A =5", "a*2"}, {"A=5", "10"}},
        {{"a=1", "a=a+1", "a*10"}, {"a=1", "a=2", "20"}},
        {{"pi=3", "pi"}, {"pi=3", "3"}},
        {{"\tx\t=2", "x"}, {"x=2", "2"}},
        {{"10^15", "1/100000"}, {"1E15", "1E-5"}},
        {{"a=1/3", "a*3"},
         {"a=0,333333333333333", "1"}},  // the full value is stored, not the shown one
    });
}

TEST(Sheet, MessagesEndThePass) {
    // The message comes through the same callback as the results, as the last line: "1", "1/0",
    // "2" gives "1" and the division message, and nothing for "2". The name ends at the first "=",
    // so "==" has an empty name, while "a==1" has a valid one and fails on the second "=".
    ExpectSheets(
        {
            {{"a=1", "=5", "a"}, {"a=1", "Nom de constante invalide"}},
            {{"=="}, {"Nom de constante invalide"}},
            {{" =1"}, {"Nom de constante invalide"}},
            {{"1a=2"}, {"Nom de constante invalide"}},
            {{"a b=1"}, {"Nom de constante invalide"}},
            {{"sin=1"}, {"Nom de constante invalide"}},
            {{"neg=1"}, {"Nom de constante invalide"}},
            {{"e1=5", "e1*2"}, {"Nom de constante invalide"}},
            {{"a==1"}, {"Caractère inconnu"}},
            {{"a=(2", "b=1"}, {"Nombre différent de parenthèses ouvrantes et fermantes"}},
            {{"2+"}, {"Symbole non permis en fin ou en début"}},
            {{"b+1"}, {"Fonction ou constante inconnue"}},
            {{"1", "1/0", "2"}, {"1", "Division par zéro"}},
            {{"max(2;3;4)"}, {"Trop de paramètres"}},
            {{"1;2"}, {"Nombre différent de parenthèses ouvrantes et fermantes"}},
            {{"sqrt(-1)"}, {"Valeur en dehors du domaine de définition"}},
            {{"caf\xC3\xA9=1"}, {"Nom de constante invalide"}},
            {{"x=3 \xE2\x88\x92 1"}, {"Caractère inconnu"}},
        },
        SheetEnd::Message);
}

TEST(Sheet, LinesAfterAFailureAreNotEvaluated) {
    // exp(99999) would overflow and fail the fault check in RunLines if the pass went on after the
    // first line.
    const SheetResult result = RunLines({"q=1/0", "q=2", "exp(99999)"});
    EXPECT_EQ(result.lines, (Lines{"Division par zéro"}));
}

TEST(Sheet, FaultLeavesTheLinesBeforeIt) {
    Lines shown;
    // The largest long double is near e^11356, so exp(12000) overflows. Unlike a message, the
    // fault adds no line to the output.
    const SheetOutcome outcome = RunSheet({"a=2", "b=a*3", "exp(12000)", "c=1"},
                                          [&](const std::string& line) { shown.push_back(line); });
    EXPECT_EQ(shown, (Lines{"a=2", "b=6"}));
    ASSERT_TRUE(outcome.fault);
    EXPECT_EQ(outcome.fault->kind, FaultKind::Overflow);
    EXPECT_EQ(outcome.fault->line, 2U) << "the index of the line that raised the fault";
    EXPECT_EQ(FaultText(*outcome.fault), "Floating point overflow.");
    // The next pass starts afresh.
    EXPECT_EQ(RunLines({"a"}).lines, (Lines{"Fonction ou constante inconnue"}));
}

TEST(SplitLines, LikeAMemo) {
    // A break ends a line and does not start another, so "a\n" is one line. "\r\n" is one break
    // but "\n\r" is two, which is where the empty line between a and b comes from in the last
    // case. The text with a zero byte needs its length given, or the string would stop at "a".
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {std::string("a\0b", 3), {std::string("a\0b", 3)}},
        {"a=1\rb=2\rc=a+b\r", {"a=1", "b=2", "c=a+b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb\r\n\nc", {"a", "", "b", "", "c"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << text;
}

// Every function of the catalogue has its help, with as many arguments as
// the function takes.
TEST(FunctionHelp, EveryFunctionHasItsCallAndSummary) {
    for (std::size_t i = 1; i < OperatorTable.size(); ++i) {
        const std::string_view name = OperatorTable[i].Name;
        // Entries whose name does not start with a small letter are not checked for help.
        if (name.empty() || name[0] < 'a' || name[0] > 'z') continue;
        SCOPED_TRACE(name);
        const FunctionHelp* help = HelpOf(name);
        ASSERT_NE(help, nullptr);
        // The comparison takes one character past the name, so a longer name with the same
        // beginning does not pass.
        EXPECT_EQ(help->call.substr(0, name.size() + 1), std::string(name) + "(");
        const auto separators = std::count(help->call.begin(), help->call.end(), ';');
        // Arguments are separated by ";", so a call with one separator must belong to a function
        // of two arguments.
        EXPECT_EQ(separators + 1, Arity(OperatorTable[i].Code));
        EXPECT_FALSE(help->summary.empty());
    }
    EXPECT_EQ(HelpOf("x"), nullptr);
}
