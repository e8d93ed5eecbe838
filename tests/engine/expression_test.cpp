/*
 * Checks how a TExpression behaves over its lifetime: compiling, evaluating, and evaluating again
 * after its text, tokens or name table have changed. Names are resolved when a formula runs, not
 * when it is compiled, so most tests compile once, alter the public Constants or Tokens directly,
 * and expect the next run to follow. ErrorCode is global and is reset by later calls on any
 * expression, so it is read right after the call it belongs to. The last test fixes the message
 * text of each error code.
 */
#include <gtest/gtest.h>

#include "UExpressions.h"
#include "render.h"

TEST(TExpression, NewObjectIsEmptyButKnowsPi) {
    TExpression e;
    EXPECT_EQ(e.Tokens.Count, 0);
    EXPECT_EQ(e.Values.Count, 0);
    // The one entry is pi, which is why names added later start at index 1 in the tests that index
    // the table directly.
    EXPECT_EQ(e.Constants.Count, 1);
    EXPECT_EQ(e.ResultValue(), 0);
    EXPECT_EQ(e.Evaluate(), 0);
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_TRUE(e.Compile("2pi"));
    EXPECT_EQ(e.Evaluate(), 2 * PresetPi());
}

TEST(TExpression, EmptyAndBlankTextsEvaluateToZero) {
    for (const char* text : {"", "   "}) {
        SCOPED_TRACE(text);
        TExpression e;
        // A formula is compiled and run first, so that the blank text has tokens and a value to
        // clear away.
        ASSERT_TRUE(e.Compile("2+3"));
        EXPECT_EQ(e.Evaluate(), 5);
        EXPECT_TRUE(e.Compile(text));
        EXPECT_EQ(e.Tokens.Count, 0);
        EXPECT_EQ(e.Evaluate(), 0);
        EXPECT_EQ(e.ResultValue(), 0);
        // The 0 is what an empty stack reads as; no value was pushed.
        EXPECT_EQ(e.Values.Count, 0);
    }
}

TEST(TExpression, CompileReportsTheFirstFault) {
    // Parentheses that do not match and a separator outside them share code 6. The 5000 nines are
    // well formed but exceed the extended range, so they count as a bad number.
    const std::pair<std::string, int> cases[] = {
        {"2+", 8},    {"(2", 6},  {"a=1", 1}, {"1.2.3", 5},
        {"sin 3", 9}, {"1;2", 6}, {")", 6},   {std::string(5000, '9'), 5},
    };
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(text);
        TExpression e;
        EXPECT_FALSE(e.Compile(text));
        EXPECT_EQ(ErrorCode, code);
    }
}

// A failed Compile does not restore or empty Tokens, so callers must not take them for a complete
// formula. "a+b=1" stops at the unknown character and keeps what was read before it; "-2*sin 3"
// has been read in full, with its minus already turned into neg; "1)+(2" stops at the first
// parenthesis that closes nothing.
TEST(TExpression, TokensAfterAFailedCompileHoldWhatTheStageLeft) {
    TExpression e;
    EXPECT_FALSE(e.Compile("a+b=1"));
    EXPECT_EQ(Render(e.Tokens), "id:a + id:b");
    EXPECT_FALSE(e.Compile("-2*sin 3"));
    EXPECT_EQ(Render(e.Tokens), "neg 2 * sin 3");
    EXPECT_FALSE(e.Compile("1)+(2"));
    EXPECT_EQ(Render(e.Tokens), "1");
}

TEST(TExpression, NamesAreReadAtEachEvaluation) {
    TExpression e;
    // Compiles although a is unknown; a missing name is an error of the run, not of the text.
    ASSERT_TRUE(e.Compile("a+1"));
    EXPECT_EQ(e.Evaluate(), 0);
    EXPECT_EQ(ErrorCode, 4);
    // Names match without regard to case: this sets the a of the formula.
    e.Constants.SetValue("A", 2);
    EXPECT_EQ(e.Evaluate(), 3);
    e.Constants.SetValue("a", 10);
    EXPECT_EQ(e.Evaluate(), 11);
    e.Constants.Reset();
    EXPECT_EQ(e.Evaluate(), 0);
    EXPECT_EQ(ErrorCode, 4) << "a reset table no longer holds the name";
    // Added before a, so that a no longer stands where it did. A run that trusted the old position
    // could read 5 and give 6 instead of 2.
    e.Constants.SetValue("b", 5);
    e.Constants.SetValue("a", 1);
    EXPECT_EQ(e.Evaluate(), 2) << "the name now stands at another index";
}

TEST(TExpression, ReplacedTablesAreReadAfresh) {
    TExpression e;
    e.Constants.SetValue("a", 1);
    ASSERT_TRUE(e.Compile("a*10"));
    EXPECT_EQ(e.Evaluate(), 10);
    // A full copy, put back after a hundred additions have made the table's arrays grow; anything
    // remembered about the grown table is then out of date.
    const TConstante saved = e.Constants;
    for (int i = 0; i < 100; ++i)
        e.Constants.SetValue(std::string(1, 'n').append(std::to_string(i)), i);  // grows the arrays
    e.Constants = saved;
    EXPECT_EQ(e.Evaluate(), 10);
    // Holds a as its first added name too, so only the value tells the tables apart: 7*10 = 70.
    TConstante other;
    other.SetValue("a", 7);
    e.Constants = other;
    EXPECT_EQ(e.Evaluate(), 70);
    e.Constants = TConstante();
    EXPECT_EQ(e.Evaluate(), 0);
    EXPECT_EQ(ErrorCode, 4);
}

// A line naming many things, each several times: the program keeps each
// name once, whether it finds them by scanning or through its index.
TEST(TExpression, ALineMayNameManyThings) {
    TExpression e;
    std::string text = "0";
    long double expected = 0;
    // Two rounds over n1 to n40 name each one twice, so the sum is 2 * 820 = 1640.
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 40; ++i) {
            e.Constants.SetValue(std::string(1, 'n').append(std::to_string(i)), i);
            text.append("+n").append(std::to_string(i));
            expected += i;
        }
    ASSERT_TRUE(e.Compile(text));
    EXPECT_EQ(e.Evaluate(), expected);
    // n40 occurs twice, so setting it to 0 takes away 2 * 40 = 80. A second entry for the same
    // name that kept its old value would show here.
    e.Constants.SetValue("n40", 0);
    EXPECT_EQ(e.Evaluate(), expected - 80);
}

TEST(TExpression, PlotterStyleLoopSeesEachNewX) {
    TExpression e;
    ASSERT_TRUE(e.Compile("x^2-x"));
    for (int i = -200; i <= 200; ++i) {
        const long double x = static_cast<long double>(i) / 10;
        e.Constants.SetValue("x", x);
        // Compared exactly, so x^2 must round just as the single product x*x does.
        ASSERT_EQ(e.Evaluate(), x * x - x) << i;
    }
}

// The code belongs to the last call made on any expression, so a caller must read it before using
// another object.
TEST(TExpression, ErrorCodeIsSharedBetweenObjects) {
    TExpression first, second;
    ASSERT_TRUE(first.Compile("1/0"));
    first.Evaluate();
    EXPECT_EQ(ErrorCode, 100);
    // Compiling is enough to clear the 100 left by first; no evaluation is needed.
    EXPECT_TRUE(second.Compile("1"));
    EXPECT_EQ(ErrorCode, 0);
}

TEST(TExpression, DirectChangesToTokensAreEvaluated) {
    TExpression e;
    ASSERT_TRUE(e.Compile("2"));
    EXPECT_EQ(e.Evaluate(), 2);
    // Replaces the token without going through Compile, so a program kept from the first run must
    // be noticed as out of date.
    e.Tokens.Put(0, MakeToken(tkNumber, 0, "", 5));
    EXPECT_EQ(e.Evaluate(), 5);
    // A compiled list is in postfix order, so a function pushed at the end applies to the value
    // before it. Code 7 negates: 5 becomes -5.
    e.Tokens.Push(MakeToken(tkFunction, 7, "", 0));
    EXPECT_EQ(e.Evaluate(), -5);
}

// The public table can be changed behind the expression's back; a run must
// never read through a binding that the change made stale: not Evaluate's,
// and not EvaluateResult's once its program has settled after many runs.
TEST(TExpression, NamesBoundBeforeTheTableChangedAreCheckedAgain) {
    for (const bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "EvaluateResult, settled" : "Evaluate");
        TExpression e;
        e.Constants.SetValue("a", 2);
        ASSERT_TRUE(e.Compile("a*10"));
        // In the settled case the formula runs well past the threshold for generated code before
        // the run whose value is returned. The last run also sets ErrorCode, which the checks read
        // next.
        const auto evaluate = [&e, settled] {
            if (!settled) return e.Evaluate();
            for (std::uint32_t run = 0; run < 2 * TExpression::kRunsBeforeGeneratedCode; ++run)
                e.EvaluateResult();
            return e.EvaluateResult();
        };
        EXPECT_EQ(evaluate(), 20);

        e.Constants.Values.reserve(1000);  // moves the values' storage
        // Index 1 is a, after pi. A pointer kept into the old storage would be dangling here, and
        // at best would still give 20.
        e.Constants.Values[1] = 3;
        EXPECT_EQ(evaluate(), 30);

        e.Constants.Names[1] = "b";  // renamed in place: "a" is gone
        EXPECT_EQ(evaluate(), 0);
        EXPECT_EQ(ErrorCode, kErrUnknownName);
        e.Constants.Names[1] = "a";
        EXPECT_EQ(evaluate(), 30);

        // Names and Values still hold a; Count alone decides that it is no longer part of the
        // table.
        e.Constants.Count = 1;  // the count lowered alone: the entry is gone
        EXPECT_EQ(evaluate(), 0);
        EXPECT_EQ(ErrorCode, kErrUnknownName);
        e.Constants.Count = 2;
        EXPECT_EQ(evaluate(), 30);

        // Now Count says 2 while Names has one element, so a lookup bounded by Count alone would
        // read past its end.
        e.Constants.Names.pop_back();  // shrunk without Count: the entry is gone
        EXPECT_EQ(evaluate(), 0);
        EXPECT_EQ(ErrorCode, kErrUnknownName);
    }
}

TEST(TExpression, CopiesEvaluateAgainstTheirOwnTable) {
    TExpression original;
    original.Constants.SetValue("a", 1);
    ASSERT_TRUE(original.Compile("a+1"));
    EXPECT_EQ(original.Evaluate(), 2);
    // Copied after a run, so whatever the original has bound is copied too. The copy must read its
    // own a, 5+1 = 6, and not the original's.
    TExpression copy = original;
    copy.Constants.SetValue("a", 5);
    EXPECT_EQ(copy.Evaluate(), 6);
    EXPECT_EQ(original.Evaluate(), 2);
}

TEST(TExpression, EvaluatePostfixOnANewObjectGivesAnEmptyStack) {
    TExpression e;
    // Set to an error beforehand, so the final check shows that the call itself resets the code.
    ErrorCode = kErrUnknownName;
    const TPile stack = e.EvaluatePostfix();
    EXPECT_EQ(stack.Count, 0);
    EXPECT_EQ(ErrorCode, kErrNone);
}

// Only hand-built lists hold such codes. A code that names no operation is
// no operation, as the catalogue's entry 0 says: it takes and pushes nothing.
TEST(TExpression, TokensWithCodesOutsideTheCatalogueDoNothing) {
    // The values sit at the edges: the no-operation entry, the first code past the catalogue, the
    // one after it, and the largest a byte holds.
    for (const std::uint8_t code : {std::uint8_t{kNoOperation}, std::uint8_t{kOpCodeEnd},
                                    std::uint8_t{kOpCodeEnd + 1}, std::uint8_t{255}}) {
        for (const std::uint8_t kind : {std::uint8_t{tkOperator}, std::uint8_t{tkFunction}}) {
            SCOPED_TRACE(testing::Message() << "code " << int(code) << " kind " << int(kind));
            TExpression e;
            ASSERT_TRUE(e.Compile("2*3"));
            // "2*3" compiles to 2 3 *. The three insertions make it N 2 N 3 * N, so the stray
            // token N meets an empty stack, a stack with one operand waiting, and the finished
            // result. Taking or pushing a value at any of these places would change the 6 or the
            // count.
            e.Tokens.InsertAt(MakeToken(kind, code, "", 0), 0);
            e.Tokens.InsertAt(MakeToken(kind, code, "", 0), 2);
            e.Tokens.Push(MakeToken(kind, code, "", 0));
            EXPECT_EQ(e.Evaluate(), 6);
            EXPECT_EQ(ErrorCode, kErrNone);
            EXPECT_EQ(e.Values.Count, 1);
        }
    }
}

// The plotter's path: x set by its slot, only the value asked for.
TEST(TExpression, EvaluateResultGivesEvaluatesValueAndKeepsValues) {
    TExpression e;
    const std::int32_t slot = e.Constants.Add("x", 0);
    ASSERT_TRUE(e.Compile("7"));
    // Leaves 7 in Values, so the first comparison below has a real entry to find unchanged.
    e.Evaluate();
    // The texts cover a plain value, a value left over, a division that fails only at x = 0, an
    // empty formula, an unknown name and a logarithm whose base is refused at -2.5 and 0.
    for (const char* text : {"x^3/5+x^2-x", "max(x;2;3)", "1/x", "", "a", "logn(x;8)"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(e.Compile(text));
        for (const long double x : {-2.5L, 0.0L, 0.1L, 3.0L}) {
            e.Constants.SetValueAt(slot, x);
            // -1 stands for an empty stack, which is what Evaluate leaves for the empty text.
            const long double kept = e.Values.Count > 0 ? e.Values.ValueAt(0) : -1;
            const long double value = e.EvaluateResult();
            // Copied now because the call to Evaluate below overwrites ErrorCode.
            const std::int32_t code = ErrorCode;
            EXPECT_EQ(e.Values.Count > 0 ? e.Values.ValueAt(0) : -1, kept) << "Values untouched";
            EXPECT_EQ(value, e.Evaluate());
            EXPECT_EQ(code, ErrorCode);
        }
    }
    e.Constants.SetValueAt(99, 1);  // outside the table: nothing
    e.Constants.SetValueAt(-1, 1);
    // Still pi and x: an index out of range neither adds an entry nor fails.
    EXPECT_EQ(e.Constants.Count, 2);
}

TEST(ErrorMessage, TextsAreKeptLetterForLetter) {
    const std::pair<int, const char*> cases[] = {
        {1, "Caractère inconnu"},
        {2, "Un signe - ou + ne peut pas précéder un autre opérateur (* / ^ ou %)"},
        {3, "L'opérateur E doit suivre un nombre ou une expression entre parenthèses"},
        {4, "Fonction ou constante inconnue"},
        {5, "Format de nombre incorrect"},
        {6, "Nombre différent de parenthèses ouvrantes et fermantes"},
        {7, "Deux signes / * ^ ou % ne peuvents se suivrent"},
        {8, "Symbole non permis en fin ou en début"},
        {9, "Une fonction doit être suivie d'une expression entre parenthèses"},
        {10, "Pas assez de paramètres"},
        {11, "Opérateur ou Séparateur suivi d'une parenthèse fermante"},
        {12,
         "Séparateur non suivi d'un nombre, d'une fonction ou d'une expression ente parenthèses"},
        {13, "Symbole interdit en début d'expression"},
        {14, "Trop de paramètres"},
        {100, "Division par zéro"},
        {101, "exposant franctionnaire négatif"},
        {102, "Argument invalide function Logn"},
        {103, "Valeur en dehors du domaine de définition"},
    };
    for (const auto& [code, message] : cases) {
        std::string text;
        ErrorMessage(code, text);
        EXPECT_EQ(text, message) << code;
    }
    // These codes lie just outside the two ranges that have messages, 1 to 14 and 100 to 103. For
    // them the text is left as it was, so a caller must set or clear it beforehand.
    for (int code : {0, -1, 15, 99, 104}) {
        std::string text = "unchanged";
        ErrorMessage(code, text);
        EXPECT_EQ(text, "unchanged") << code;
    }
}
