// The editor's help, read off a sheet's pass: names' values at a line, what
// a token is, and what completion offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorHelp.h"
#include "FormatResult.h"

namespace {
const std::vector<std::string> kSheet = {"a=10", "b=5^0.3", "c=a+ln(b)", "A=2", "d=a*pi+zz", "e=1"};

SheetSession Pass(const std::vector<std::string>& lines) {
    SheetSession sheet;
    sheet.Run(lines);
    return sheet;
}

// Flattens the help to one string so a table row can state it whole. None becomes the empty
// string, which is what rows expecting no help compare with.
std::string Describe(const TokenHelp& help) {
    switch (help.kind) {
        case TokenHelp::Kind::None: return "";
        case TokenHelp::Kind::Function: return std::string(help.function->call);
        case TokenHelp::Kind::CurveVariable: return "variable " + help.word;
        case TokenHelp::Kind::Value: return NameValueText(help.word, help.value);
        case TokenHelp::Kind::NotDefined: return help.word + " undefined";
    }
    // Reached only if kind holds none of the cases above; no expected text is "?", so such a
    // result fails its row.
    return "?";
}

// Keeps the displayed text alone; what an item would insert is checked separately at the end of
// the completion test.
std::vector<std::string> Shown(const std::vector<CompletionItem>& items) {
    std::vector<std::string> shown;
    for (const CompletionItem& item : items) shown.push_back(item.Shown());
    return shown;
}
}  // namespace

// The nearest definition above wins, names compare without case, and the
// pass's stop leaves the lines below it without values.
TEST(EditorHelp, NamesDefinedAboveALine) {
    const SheetSession sheet = Pass(kSheet);
    const std::vector<DefinedName> names = NamesDefinedAbove(sheet, 5);
    ASSERT_EQ(names.size(), 3U) << "d stopped the pass; A redefines a";
    EXPECT_EQ(names[0].name, "A");
    EXPECT_EQ(names[0].value, 2);
    EXPECT_EQ(names[1].name, "c");
    EXPECT_EQ(names[2].name, "b");
    EXPECT_TRUE(NamesDefinedAbove(sheet, 0).empty());
    EXPECT_EQ(NamesDefinedAbove(sheet, 99).size(), 3U) << "past the end: every line";
}

TEST(EditorHelp, WhatTheTokenUnderThePointerIs) {
    const SheetSession sheet = Pass(kSheet);
    const struct {
        MemoKind memo;
        std::size_t line;
        const char* text;
        // An offset from 0 into text. In c=a+ln(b), 8 is the closing bracket, just past b, so that
        // row too relies on a token's end belonging to it.
        std::size_t at;
        // A sheet row keeps the word's case as typed (PI), while a curve row expects it in small
        // letters (PI gives pi, A gives a).
        std::string expected;
    } cases[] = {
        {MemoKind::Sheet, 2, "c=a+ln(b)", 8, "b = 1,62065659669276"},  // 5^0,3, 15 digits
        {MemoKind::Sheet, 2, "c=a+ln(b)", 2, "a = 10"},
        {MemoKind::Sheet, 2, "c=a+ln(b)", 3, "a = 10"},  // the end of a token is still on it
        {MemoKind::Sheet, 4, "d=a*pi+zz", 2, "a = 2"},   // A on the line above, without case
        {MemoKind::Sheet, 2, "c=a+ln(b)", 5, "ln(x)"},
        {MemoKind::Sheet, 4, "d=a*PI+zz", 5, "PI = 3,14159265358979"},
        {MemoKind::Sheet, 4, "d=a*pi+zz", 8, "zz undefined"},
        {MemoKind::Sheet, 0, "a=10", 0, ""},  // the name being defined
        {MemoKind::Sheet, 1, "b=5^0.3", 3, ""},
        {MemoKind::Curves, 0, "sin(x)", 4, "variable x"},
        {MemoKind::Curves, 0, "A*x", 0, "a undefined"},  // the curves see no sheet name
        {MemoKind::Curves, 0, "PI*x", 1, "pi = 3,14159265358979"},
        {MemoKind::Curves, 0, "logn(2;x)", 2, "logn(base;x)"},
        {MemoKind::Curves, 0, "2+3", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.at));
        EXPECT_EQ(Describe(TokenHelpAt(c.memo, sheet, c.text, c.line, c.at)), c.expected);
    }
}

TEST(EditorHelp, CompletionOffersWhatCanComeThere) {
    const SheetSession sheet = Pass({"a=10", "total=1", "Tax=3", "ta=4"});
    EXPECT_EQ(Shown(CompletionsAt(MemoKind::Sheet, sheet, 4, "lo")),
              (std::vector<std::string>{"\u0192 log(x)", "\u0192 logn(base;x)"}));
    // Comparing bytes would put Tax before ta, since capitals come first; the expected order
    // ignores case.
    EXPECT_EQ(Shown(CompletionsAt(MemoKind::Sheet, sheet, 4, "T")),
              (std::vector<std::string>{"\u0192 tan(x)", "\u00b7 ta = 4", "\u00b7 Tax = 3",
                                        "\u00b7 total = 1"}))
        << "functions first, then the names defined above with their values, without case";
    EXPECT_EQ(Shown(CompletionsAt(MemoKind::Sheet, sheet, 2, "t")),
              (std::vector<std::string>{"\u0192 tan(x)", "\u00b7 total = 1"}))
        << "only the lines above the caret's";
    EXPECT_EQ(Shown(CompletionsAt(MemoKind::Curves, sheet, 4, "t")),
              (std::vector<std::string>{"\u0192 tan(x)"}))
        << "the curves see no sheet name";
    EXPECT_EQ(Shown(CompletionsAt(MemoKind::Curves, sheet, 0, "x")),
              (std::vector<std::string>{"\u00b7 x"}));
    // An empty prefix rules nothing out, so the front item shows the order of the whole list.
    const std::vector<std::string> all = Shown(CompletionsAt(MemoKind::Sheet, sheet, 4, ""));
    EXPECT_EQ(all.front(), "\u0192 abs(x)")
        << "a name in capitals (Tax) sorts among the names, after every function";
    const std::vector<CompletionItem> pi = CompletionsAt(MemoKind::Curves, sheet, 0, "p");
    ASSERT_EQ(pi.size(), 1U);
    EXPECT_EQ(pi[0].inserted, "pi");
    // A name typed in full is still offered, and the inserted text stops after the opening
    // bracket, without the argument names that the list shows.
    const std::vector<CompletionItem> logn = CompletionsAt(MemoKind::Sheet, sheet, 0, "logn");
    ASSERT_EQ(logn.size(), 1U);
    EXPECT_EQ(logn[0].inserted, "logn(");
}
