/*
 * Checks the postfix order in which Compile leaves Tokens, the order evaluation needs: operands
 * first, then the operator or function that takes them. Brackets and separators steer the
 * reordering and do not appear in the output. One test calls the stages one by one, as Compile
 * does in a single call, to look at the list between them.
 */
#include <gtest/gtest.h>

#include "UExpressions.h"
#include "render.h"

namespace {
// The code is needed only where compiling fails; the other tables leave it at 0.
struct PostfixCase {
    const char* text;
    const char* postfix;
    int code = 0;
};
}  // namespace

TEST(Postfix, OrderFollowsPrecedenceAndLeftAssociativity) {
    // Powers group from the left, so "2^3^2" is 8^2 = 64 and not 2^9. A sign binds tighter than a
    // power, which makes "-2^2" equal to 4. The product implied in "1/2x" ranks with the division,
    // giving (1/2)*x.
    const PostfixCase cases[] = {
        {"1+2*3", "1 2 3 * +"},      {"1-2-3", "1 2 - 3 -"},      {"2^3^2", "2 3 ^ 2 ^"},
        {"-2^2", "2 neg 2 ^"},       {"2^-3", "2 3 neg ^"},       {"2*-3", "2 3 neg *"},
        {"-3^2*2", "3 neg 2 ^ 2 *"}, {"(1+2)*3", "1 2 + 3 *"},    {"1/2x", "1 2 / id:x *"},
        {"7%3*2", "7 3 % 2 *"},      {"1-2%3", "1 2 3 % -"},      {"- -3", "3 neg neg"},
        {"-(-(2))", "2 neg neg"},    {"2*- -3", "2 3 neg neg *"},
    };
    for (const PostfixCase& c : cases) {
        SCOPED_TRACE(c.text);
        TExpression expression;
        ASSERT_TRUE(expression.Compile(c.text));
        EXPECT_EQ(Render(expression.Tokens), c.postfix);
    }
}

TEST(Postfix, FunctionsFollowTheirBracketGroup) {
    // A separator first writes out the operators of the argument it ends, hence "1 2 + 3 max".
    // Without a bracket of its own directly after it, sin waits for the rest of the line: "sin
    // cos(0)+1" is sin(cos(0)+1). Surplus arguments stay in the list, as in "1 2 3 max".
    const PostfixCase cases[] = {
        {"max(1;2+3)", "1 2 3 + max"},
        {"max(1+2;3)", "1 2 + 3 max"},
        {"sin(x)^2", "id:x sin 2 ^"},
        {"logn(2;8)", "2 8 logn"},
        {"sin cos(0)+1", "0 cos 1 + sin"},
        {"neg(3)", "3 neg"},
        {"max(1;2;3)", "1 2 3 max"},
        {"()", ""},
        {"2()", "2 *"},
        {"sin(max(1;x))", "1 id:x max sin"},
    };
    for (const PostfixCase& c : cases) {
        SCOPED_TRACE(c.text);
        TExpression expression;
        ASSERT_TRUE(expression.Compile(c.text));
        EXPECT_EQ(Render(expression.Tokens), c.postfix);
    }
}

TEST(Postfix, UnmatchedBracketOrSeparatorStopsWithThePartialOutput) {
    // "1)+(2" has as many opening as closing brackets, yet its first one closes nothing. In
    // "(1);2" the group is already closed when the separator comes.
    const PostfixCase cases[] = {{"1)+(2", "1", 6}, {"1;2", "1", 6}, {"(1);2", "1", 6}};
    for (const PostfixCase& c : cases) {
        SCOPED_TRACE(c.text);
        TExpression expression;
        EXPECT_FALSE(expression.Compile(c.text));
        EXPECT_EQ(ErrorCode, c.code);
        EXPECT_EQ(Render(expression.Tokens), c.postfix);
    }
}

TEST(Postfix, InputListIsLeftUnchanged) {
    TExpression expression;
    ErrorCode = 0;
    expression.Tokens = expression.Tokenize("max(1;2)*3");
    ASSERT_TRUE(expression.CheckSyntax());
    const std::string before = Render(expression.Tokens);
    // The object's own list is passed in, so the result must be built apart from it.
    const TPile postfix = expression.ToPostfix(expression.Tokens);
    EXPECT_EQ(Render(expression.Tokens), before);
    EXPECT_EQ(Render(postfix), "1 2 max 3 *");
}

TEST(Postfix, DeepNestingNeedsNoRecursion) {
    const int depth = 100000;
    // At this depth, a conversion that called itself once per bracket could exhaust the call
    // stack.
    const std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
    TExpression expression;
    ASSERT_TRUE(expression.Compile(text));
    EXPECT_EQ(Render(expression.Tokens), "1");
    EXPECT_FALSE(expression.Compile(std::string(depth, '(') + "1"));
    EXPECT_EQ(ErrorCode, 6);
    ASSERT_TRUE(expression.Compile(std::string(depth, '-') + " 1"));  // folds to one sign
    ASSERT_TRUE(expression.Compile([] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += "sin(";
        return s + "x" + std::string(100000, ')');
    }()));
    // One x and 100000 sin; the brackets leave nothing behind.
    EXPECT_EQ(expression.Tokens.Count, 100001);
}
