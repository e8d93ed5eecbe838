/*
 * Runs Tokenize alone, before any syntax check or reordering, and compares the tokens as Render
 * writes them. The lexer does more than split: it lowers case, expands the exponent marker, folds
 * adjacent signs and maps all bracket shapes to one. On a fault it sets ErrorCode and returns the
 * tokens finished before it.
 */
#include <gtest/gtest.h>

#include "UExpressions.h"
#include "render.h"

namespace {
// A text and the rendering expected of its tokens, separated by single spaces.
struct LexCase {
    const char* text;
    const char* tokens;
};

// Clears the shared ErrorCode first, so the code handed back belongs to this text and not to an
// earlier one.
std::string Lex(const std::string& text, int* code = nullptr) {
    ErrorCode = 0;
    TExpression expression;
    const std::string rendered = Render(expression.Tokenize(text));
    if (code != nullptr) *code = ErrorCode;
    return rendered;
}
}  // namespace

TEST(Lexer, WorkedSequences) {
    // An e followed by anything but a letter becomes * 10 ^, even with no number in front, while
    // "ex" stays a name. Signs fold only when they touch: "a--b" gives a plus, "a - -b" keeps
    // both. The comma is a decimal mark, so "max(1,5)" has the single argument 1.5 and arguments
    // are parted by semicolons. "3x" gets no product sign at this stage.
    const LexCase cases[] = {
        {"2e3", "2 * 10 ^ 3"},
        {"2E-3", "2 * 10 ^ - 3"},
        {"1.5e2", "1.5 * 10 ^ 2"},
        {"e", "* 10 ^"},
        {"e2x", "* 10 ^ 2 id:x"},
        {"2ex", "2 id:ex"},
        {"exp(1)", "exp ( 1 )"},
        {"Sin(X)", "sin ( id:x )"},
        {"neg(2)", "neg ( 2 )"},
        {"3x", "3 id:x"},
        {"2x3", "2 id:x3"},
        {"2 3", "2 3"},
        {"-(2)", "- ( 2 )"},
        {"a--b", "id:a + id:b"},
        {"a-+-b", "id:a + id:b"},
        {"a+-b", "id:a - id:b"},
        {"a - -b", "id:a - - id:b"},
        {"1,5", "1.5"},
        {"1.5", "1.5"},
        {".5", "0.5"},
        {".", "0"},
        {"5.", "5"},
        {"007", "7"},
        {"max[1;2]", "max ( 1 ; 2 )"},
        {"max(1,5)", "max ( 1.5 )"},
        {"{2}%3", "( 2 ) % 3"},
        {"(1+2]", "( 1 + 2 )"},
        {"2e+3", "2 * 10 ^ + 3"},
        {"2e 3", "2 * 10 ^ 3"},
        {"5-", "5 -"},
        {"SQRT(X)", "sqrt ( id:x )"},
        {"x_1y", "id:x_1y"},
        {"", ""},
        {"   ", ""},
    };
    for (const LexCase& c : cases) {
        SCOPED_TRACE(c.text);
        int code = -1;
        EXPECT_EQ(Lex(c.text, &code), c.tokens);
        EXPECT_EQ(code, 0);
    }
}

TEST(Lexer, TokenKindsAndCodes) {
    TExpression expression;
    // The word neg is a function with code 7, whereas the minus sign is an operator with code 5.
    const TPile tokens = expression.Tokenize("neg(x)-2");
    ASSERT_EQ(tokens.Count, 6);
    EXPECT_EQ(tokens[0].Kind, tkFunction);
    EXPECT_EQ(tokens[0].Code, 7);
    EXPECT_EQ(tokens[1].Kind, tkOpenParen);
    EXPECT_EQ(tokens[2].Kind, tkIdentifier);
    EXPECT_EQ(tokens[3].Kind, tkCloseParen);
    EXPECT_EQ(tokens[4].Kind, tkOperator);
    EXPECT_EQ(tokens[4].Code, 5);
    EXPECT_EQ(tokens[5].Kind, tkNumber);
}

TEST(Lexer, ErrorsKeepTheTokensMadeBeforeTheFault) {
    // A faulty number is dropped whole, so "1.2.3" leaves no token. A comma cannot start a number
    // although a point can, and a tab is an unknown character, not a blank.
    const struct {
        const char* text;
        int code;
        const char* tokens;
    } cases[] = {
        {"1.2.3", 5, ""},
        {"1,,2", 5, ""},
        {",5", 1, ""},
        {"_x", 1, ""},
        {"a=1", 1, "id:a"},
        {"1\t+2", 1, "1"},
        {"2 # 3", 1, "2"},
        {"caf\xC3\xA9", 1, "id:caf"},  // UTF-8 accented letter
        {"\xE9t\xE9", 1, ""},          // Windows-1252 accented letter
        {"3 \xE2\x88\x92 1", 1, "3"},  // the Unicode minus sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int code = -1;
        const std::string tokens = Lex(c.text, &code);
        EXPECT_EQ(code, c.code);
        if (c.code != 0) {
            EXPECT_EQ(tokens, c.tokens);
        }
    }
    int code = -1;
    // The explicit length 4 keeps the NUL and what follows it; built from the plain literal, the
    // string would end after "1".
    Lex(std::string("1\0+2", 4), &code);
    EXPECT_EQ(code, 1) << "a NUL byte is an unknown character";
}

TEST(Lexer, NumbersConvertToTheNearestExtendedValue) {
    TExpression expression;
    // Exact comparison with the compiler's own literals: an error of one unit in the last place
    // fails.
    const std::pair<const char*, long double> cases[] = {
        {"0,1", 0.1L},
        {"3,14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
        {"0,000000000000000000000000000001", 1e-30L},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const TPile tokens = expression.Tokenize(text);
        ASSERT_EQ(tokens.Count, 1);
        EXPECT_EQ(tokens[0].Value, value);
    }
}

TEST(Lexer, NumbersBeyondTheRangeFailAndTinyOnesUnderflow) {
    int code = -1;
    Lex(std::string(5000, '9'), &code);
    EXPECT_EQ(code, 5);
    // The value is 1e-4951, less than half the smallest denormal, so it rounds to 0 and is no
    // fault.
    const std::string tiny = "0," + std::string(4950, '0') + "1";  // below every denormal
    EXPECT_EQ(Lex(tiny, &code), "0");
    EXPECT_EQ(code, 0);
    TExpression expression;
    // 1e-4941 lies below the normal range but is still representable, so it must not be flushed to
    // 0.
    const TPile denormal = expression.Tokenize("0," + std::string(4940, '0') + "1");
    ASSERT_EQ(denormal.Count, 1);
    EXPECT_GT(denormal[0].Value, 0);
}
