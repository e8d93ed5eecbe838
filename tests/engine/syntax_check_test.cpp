/*
 * Runs the syntax check on tokenized text and compares its verdict, the fault code and the token
 * list it leaves, since the check rewrites that list in place. Each table row goes through
 * RunCheck, which tokenizes the text first and prints the resulting list with Render. The last
 * test calls the check directly on a very long input.
 */
#include <gtest/gtest.h>

#include "UExpressions.h"
#include "render.h"

namespace {
struct CheckCase {
    const char* text;
    int code;            // 0 when the check passes
    const char* tokens;  // the list as the check leaves it
};

void RunCheck(const CheckCase& c) {
    SCOPED_TRACE(c.text);
    TExpression expression;
    // ErrorCode outlives the expression, so a fault left by the row before would fail this one.
    ErrorCode = 0;
    expression.Tokens = expression.Tokenize(c.text);
    // A failed assertion leaves only this function; the caller's loop goes on to the next row.
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(expression.CheckSyntax(), c.code == 0);
    EXPECT_EQ(ErrorCode, c.code);
    EXPECT_EQ(Render(expression.Tokens), c.tokens);
}
}  // namespace

TEST(SyntaxCheck, SignsBecomeNegationOrDisappear) {
    const CheckCase cases[] = {
        {"-2^2", 0, "neg 2 ^ 2"},
        {"(-3)", 0, "( neg 3 )"},
        {"2*-3", 0, "2 * neg 3"},
        {"2*+3", 0, "2 * 3"},
        {"+", 0, ""},
        {"++ + +1", 0, "1"},
        {"(+)", 0, "( )"},
        {"- -3", 0, "neg neg 3"},
        {"max(1;-2)", 0, "max ( 1 ; neg 2 )"},
        {"2^- + -3", 0, "2 ^ neg neg 3"},
    };
    for (const CheckCase& c : cases) RunCheck(c);
}

TEST(SyntaxCheck, JuxtapositionMultiplies) {
    const CheckCase cases[] = {
        {"2(3)", 0, "2 * ( 3 )"},    {"2x", 0, "2 * id:x"},
        {"2 3", 0, "2 * 3"},         {"(1)(2)", 0, "( 1 ) * ( 2 )"},
        {"x y", 0, "id:x * id:y"},   {"2sin(x)", 0, "2 * sin ( id:x )"},
        {"1/2x", 0, "1 / 2 * id:x"}, {"sin cos(0)", 0, "sin cos ( 0 )"},
        {"neg(3)", 0, "neg ( 3 )"},  {"()", 0, "( )"},
        {"1)+(2", 0, "1 ) + ( 2"},   {"1;2", 0, "1 ; 2"},
        {"(1]", 0, "( 1 )"},         {"   ", 0, ""},
    };
    for (const CheckCase& c : cases) RunCheck(c);
}

// Rewrites made before a fault stay: "2x+*3" fails with 8, yet its list already holds the inserted
// "*". In "+*2" the plus is dropped first, so it faults just as "*2" does.
TEST(SyntaxCheck, FaultsAndWhichOneWins) {
    const CheckCase cases[] = {
        {"sin 3", 9, "sin 3"},
        {"3)", 6, "3 )"},
        {")", 6, ")"},
        {")(", 13, ") ("},
        {"(", 6, "("},
        {"1)+(", 6, "1 ) + ("},
        {"-", 8, "neg"},
        {"2^*3", 8, "2 ^ * 3"},
        {"2*", 8, "2 *"},
        {"*2", 8, "* 2"},
        {"+*2", 8, "* 2"},
        {";1", 13, "; 1"},
        {"sin", 9, "sin"},
        {"max(1;)", 11, "max ( 1 ; )"},
        {"max(;1)", 12, "max ( ; 1 )"},
        {"1+;2", 12, "1 + ; 2"},
        {"1;", 12, "1 ;"},
        {"neg 3", 9, "neg 3"},
        {"(1+)", 11, "( 1 + )"},
        {"-2*sin 3", 9, "neg 2 * sin 3"},
        {"2x+*3", 8, "2 * id:x + * 3"},
    };
    for (const CheckCase& c : cases) RunCheck(c);
}

TEST(SyntaxCheck, ImplicitMultiplicationsStayLinear) {
    // 200,000 names side by side: every "*" inserted in one pass.
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "x ";
    TExpression expression;
    ErrorCode = 0;
    expression.Tokens = expression.Tokenize(text);
    ASSERT_TRUE(expression.CheckSyntax());
    // 200,000 names have 199,999 gaps, each given one "*": 399,999 tokens.
    EXPECT_EQ(expression.Tokens.Count, 399999);
}
