/*
 * Checks that LocateError points at the exact piece of a line that makes it fail. Each case is a
 * line with its expected range marked in place; Unmark turns it into plain text with a start and a
 * length, and ExpectLocated compares them with the answer. The same text then goes through Compile
 * and Evaluate, so the locator and the engine must agree on the failure. The tests follow the
 * stages at which a line can fail: reading characters, checking syntax, pairing brackets, and
 * running.
 */
#include <gtest/gtest.h>

#include <string>

#include "ErrorLocation.h"
#include "UExpressions.h"

namespace {
// A line with its expected range between two "|", which the line itself
// never holds.
struct LocatedCase {
    const char* marked;
    std::int32_t code;                        // 0 for a floating-point fault
    FaultKind fault = FaultKind::Unexpected;  // the fault, when code is 0
};

// Start and length count bytes, as std::string does, so a marked é has length 2 and a marked € has
// length 3.
struct Marked {
    std::string text;
    std::size_t start = 0;
    std::size_t length = 0;
};

Marked Unmark(const std::string& marked) {
    // "1+|#|2" has its bars at 2 and 4, which gives the text "1+#2", start 2 and length 1. Both
    // bars have to be present, since the results of find are used as they come.
    const std::size_t open = marked.find('|');
    const std::size_t close = marked.find('|', open + 1);
    Marked m;
    m.text = marked.substr(0, open) + marked.substr(open + 1, close - open - 1) +
             marked.substr(close + 1);
    // Removing the first bar moves the marked text onto the bar's own index, so no correction is
    // needed.
    m.start = open;
    m.length = close - open - 1;
    return m;
}

// The names every line is evaluated against.
TConstante Names() {
    // The values are picked to fail on demand: z and a-2 are zero divisors, and big*big would be
    // 1e8000, past the extended format's limit near 1e4932. Names such as foo and q are left out
    // so that they stay unknown.
    TConstante names;
    names.Add("a", 2);
    names.Add("z", 0);
    names.Add("big", 1e4000L);
    return names;
}

// The engine's own code for the line, by Compile then Evaluate, or -1 for
// a floating-point fault.
std::int32_t EngineCode(const std::string& text) {
    TExpression expression;
    expression.Constants = Names();
    if (!expression.Compile(text)) return ErrorCode;
    try {
        expression.Evaluate();
    } catch (const EMathError&) {
        // A fault leaves ErrorCode at 0, which would look like success, so it gets a value of its
        // own.
        return -1;
    }
    return ErrorCode;
}

void ExpectLocated(const LocatedCase& c) {
    const Marked m = Unmark(c.marked);
    SCOPED_TRACE(c.marked);
    // Set to a value that neither success nor any expected code uses, so that even a reset to 0
    // would show. The check comes before EngineCode, which does write ErrorCode.
    ErrorCode = 77;
    const std::optional<ErrorLocation> located = LocateError(m.text, Names());
    EXPECT_EQ(ErrorCode, 77) << "the query leaves ErrorCode alone";
    // Stops here when there is no location, because the lines below dereference it.
    ASSERT_TRUE(located.has_value());
    EXPECT_EQ(located->start, m.start);
    EXPECT_EQ(located->length, m.length);
    EXPECT_EQ(located->code, c.code);
    EXPECT_EQ(EngineCode(m.text), c.code == 0 ? -1 : c.code) << "the engine meets the same failure";
    if (c.code == 0) {
        ASSERT_TRUE(located->fault.has_value());
        EXPECT_EQ(located->fault->kind, c.fault);
    } else {
        EXPECT_FALSE(located->fault.has_value());
    }
}
}  // namespace

TEST(ErrorLocation, TheLexerMarksTheCharacterOrTheNumberItRefused) {
    // A malformed number is marked whole and not just at its second decimal mark: "1,2.3" gives
    // start 2 and length 5.
    const LocatedCase cases[] = {
        {"1+|#|2", kErrUnknownCharacter},
        {"2*|\xC3\xA9|+1", kErrUnknownCharacter},    // a whole UTF-8 character, é
        {"a |\xE2\x82\xAC|", kErrUnknownCharacter},  // €
        {"1+|1,2.3|*2", kErrNumberFormat},
    };
    for (const LocatedCase& c : cases) ExpectLocated(c);
}

TEST(ErrorLocation, TheSyntaxCheckMarksTheTokenThatMayNotStandThere) {
    // An operator right before a closing bracket is marked itself, but when a separator follows
    // the operator, the separator is marked and the code differs.
    const LocatedCase cases[] = {
        {"|*|2", kErrMisplacedSymbol},
        {"2*|/|3", kErrMisplacedSymbol},
        {"2|-|", kErrMisplacedSymbol},
        {"2|*|+", kErrMisplacedSymbol},  // the trailing unary plus is dropped first
        {"|sin| 2", kErrFunctionWithoutBrackets},
        {"2*|cos|", kErrFunctionWithoutBrackets},
        {"(1|+|)", kErrOperatorBeforeClose},
        {"max(1|;|)", kErrOperatorBeforeClose},
        {"max(1+|;|2)", kErrSeparatorMisplaced},
        {"|;|1", kErrForbiddenStart},
        {"|)|1(", kErrForbiddenStart},
    };
    for (const LocatedCase& c : cases) ExpectLocated(c);
}

TEST(ErrorLocation, BracketsMarkTheOneThatDoesNotCloseOrHasNothingToClose) {
    // An unclosed bracket is marked where it opens, not at the end of the line. In "sin((a)" the
    // inner pair matches, so the outer bracket is the one left over.
    const LocatedCase cases[] = {
        {"|(|1+2", kErrBrackets},
        {"(1+2)|)|", kErrBrackets},
        {"sin|(|(a)", kErrBrackets},
        {"((a)) + |[|2", kErrBrackets},
        {"1|)|+(2", kErrBrackets},  // balanced, met by the postfix
                                    // conversion
        {"1|;|2", kErrBrackets},    // a separator outside any bracket
        {"())|(|", kErrBrackets},   // balanced, but ends on "("
        {"max|(|1;2;", kErrBrackets},
    };
    for (const LocatedCase& c : cases) ExpectLocated(c);
}

TEST(ErrorLocation, TheRunMarksTheNameOrTheOperationThatFailed) {
    // An unknown name is marked itself, while a failed operation is marked by its symbol or name,
    // without its operands. Surplus operands belong to no single token, so the whole line is
    // marked, less the spaces around it.
    const LocatedCase cases[] = {
        {"2*|foo|+1", kErrUnknownName},
        {"|q|+1", kErrUnknownName},  // fused with its number
        {"1/|q|", kErrUnknownName},  // fused with its operator
        {"a+|Q_2|", kErrUnknownName},
        {"|max|(1)", kErrTooFewOperands},
        {"a|+|ldexp(2)", kErrTooFewOperands},  // ldexp takes a: "+" lacks one,
        {" |max(1;2;3)| ", kErrTooManyOperands},
        {"|sin(1;2)|", kErrTooManyOperands},
        {"1|/|0", kErrDivisionByZero},
        {"1|/|z", kErrDivisionByZero},
        {"a|/|(a-2)", kErrDivisionByZero},
        {"5|%|0", kErrDivisionByZero},
        {"(-8)|^|0,5", kErrNegativeFractionalPower},
        {"2+|logn|(1;5)", kErrLognArgument},
        {"|ln|(0)", kErrOutOfDomain},
        {"2+|sqrt|(-a)", kErrOutOfDomain},
        {"|roundto|(1;200)", kErrOutOfDomain},
    };
    for (const LocatedCase& c : cases) ExpectLocated(c);
}

TEST(ErrorLocation, FaultsMarkTheOperationThatRaisedThem) {
    // The power z^-1 raises a division fault, whereas 1/z in the test above returns a code; hence
    // the 0 in the code column and a kind beside it.
    const LocatedCase cases[] = {
        {"1+big|*|big", 0, FaultKind::Overflow},  {"2|^|20000", 0, FaultKind::Overflow},
        {"big |big|", 0, FaultKind::Overflow},  // an implicit "*" is the token it goes before
        {"big|^|2", 0, FaultKind::Overflow},      {"|exp|(a*10000)", 0, FaultKind::Overflow},
        {"z|^|-1", 0, FaultKind::DivisionByZero}, {"1+|tan|(1e19)", 0, FaultKind::InvalidOperation},
    };
    for (const LocatedCase& c : cases) ExpectLocated(c);
}

TEST(ErrorLocation, ALineThatEvaluatesHasNone) {
    // An empty result means that the line does not fail, not that the place is unknown. "+" counts
    // as empty once its unary plus is dropped, and big/big is 1 although both operands are huge.
    for (const char* text : {"", " ", "+", "()", "a+1", "max(1;2)", "2a", "big/big"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LocateError(text, Names()).has_value());
    }
}
