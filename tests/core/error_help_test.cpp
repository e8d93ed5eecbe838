// Why a line failed and its certain fix, from the mark the engine located:
// each case a sheet or curves, the reason found, and the line once fixed
// (which must then pass), or no fix where none is certain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorHelp.h"
#include "Raster.h"
#include "SheetSession.h"

namespace {
struct Case {
    MemoKind memo;
    std::vector<std::string> lines;
    ErrorReason reason;
    std::string fixed;  // the failing line after the fix; empty for no fix
};

// The help for the mark the memo's failure leaves.
ErrorHelp HelpFor(const Case& c, SheetSession& sheet, ErrorMark& mark) {
    sheet.Run(c.memo == MemoKind::Sheet ? c.lines : std::vector<std::string>{});
    if (c.memo == MemoKind::Sheet) {
        mark = sheet.StopMark().value_or(ErrorMark{});
    } else {
        PlotStop stop;
        Raster raster;
        Redraw(c.lines, raster, &stop);
        mark = CurveErrorMark(c.lines, stop).value_or(ErrorMark{});
    }
    return ExplainError(c.memo, sheet, c.lines, mark);
}
}  // namespace

TEST(ErrorHelp, EachReasonAndItsFix) {
    const auto S = MemoKind::Sheet;
    const Case cases[] = {
        {S, {"m=2", "v=3", "E=m*v^2/2"}, ErrorReason::ExponentMarkerName, ""},
        {S, {"e1=3"}, ErrorReason::ExponentMarkerName, ""},
        {S, {"cos=3"}, ErrorReason::FunctionName, ""},
        {S, {"2a=3"}, ErrorReason::InvalidName, ""},
        {S, {"m=max(1,2)"}, ErrorReason::DecimalCommaInCall, "m=max(1;2)"},
        {S, {"m=logn(2,5)"}, ErrorReason::DecimalCommaInCall, "m=logn(2;5)"},
        {S, {"m=max(1,5,2)"}, ErrorReason::General, ""},  // two commas: a malformed number
        {S, {"y=b+1", "b=2"}, ErrorReason::DefinedBelow, ""},
        {S, {"y=sine(2)"}, ErrorReason::DidYouMean, "y=sin(2)"},
        {S, {"y=EXQ(1)"}, ErrorReason::DidYouMean, "y=exp(1)"},     // without regard to case
        {S, {"y=sn(2)"}, ErrorReason::DidYouMean, ""},              // ln or sin: not certain
        {S, {"total=4", "y=totl+1"}, ErrorReason::DidYouMean, ""},  // a sheet's name: a guess
        {S, {"y=qq+1"}, ErrorReason::General, ""},
        {S, {"a=1", "y=b+1"}, ErrorReason::General, ""},  // one letter: any other is one edit away
        {S, {"y=(1+2 "}, ErrorReason::UnclosedBracket, "y=(1+2) "},
        {S, {"y=2*((1+2)"}, ErrorReason::UnclosedBracket, "y=2*((1+2))"},
        {S, {"y=1+2)"}, ErrorReason::UnopenedBracket, "y=1+2"},
        {S, {"y=cos"}, ErrorReason::General, ""},
        {S, {"y=1/0"}, ErrorReason::General, ""},
        {MemoKind::Curves, {"sin(xx)"}, ErrorReason::DidYouMean, ""},  // x is no function
        // Fixes that would change what the line means, or leave it failing.
        {S, {"y=atan2(1,0)"}, ErrorReason::DidYouMean, ""},  // atan's one argument
        {S, {"y=atan2(1;0)"}, ErrorReason::DidYouMean, ""},
        {S, {"y=pi2"}, ErrorReason::DidYouMean, ""},  // only a digit dropped
        {S, {"y=sin2(1)"}, ErrorReason::DidYouMean, ""},
        {S, {"ab=1", "y=ac+1"}, ErrorReason::DidYouMean, ""},
        {S, {"y=2*("}, ErrorReason::UnclosedBracket, ""},  // never an empty bracket
        {S, {"y=sin("}, ErrorReason::UnclosedBracket, ""},
        {S, {"y=2 ("}, ErrorReason::UnclosedBracket, ""},
        {S, {"("}, ErrorReason::UnclosedBracket, ""},
        {S, {"y=((1+2"}, ErrorReason::UnclosedBracket, ""},  // one ')' would not balance it
        {S, {"m=max(1,)"}, ErrorReason::DecimalCommaInCall, ""},
        {S, {"y=(1/0"}, ErrorReason::UnclosedBracket, ""},  // fixed, it divides by 0
        // Certain ones the tooltip missed: names as arguments.
        {S, {"r1=1", "r2=2", "m=max(r1,r2)"}, ErrorReason::DecimalCommaInCall, "m=max(r1;r2)"},
        {S, {"r=2", "m=min(r,3)"}, ErrorReason::DecimalCommaInCall, "m=min(r;3)"},
        {S, {"y=mux(1;2)"}, ErrorReason::DidYouMean, "y=max(1;2)"},
        {MemoKind::Curves, {"coss(x)"}, ErrorReason::DidYouMean, "cos(x)"},
        {MemoKind::Curves, {"(x+1"}, ErrorReason::UnclosedBracket, "(x+1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        SheetSession sheet;
        ErrorMark mark;
        const ErrorHelp help = HelpFor(c, sheet, mark);
        EXPECT_EQ(help.reason, c.reason)
            << "mark " << mark.start << "+" << mark.length << " code " << mark.code;
        EXPECT_EQ(help.fix.has_value(), !c.fixed.empty());
        if (!help.fix) continue;
        std::vector<std::string> fixed = c.lines;
        fixed[help.fix->line] = WithFix(fixed[help.fix->line], *help.fix);
        EXPECT_EQ(fixed[help.fix->line], c.fixed);
        if (c.memo == MemoKind::Sheet) {
            SheetSession again;
            again.Run(fixed);
            EXPECT_FALSE(again.StopMark()) << "the fixed sheet passes";
        } else {
            PlotStop stop;
            Raster raster;
            EXPECT_EQ(Redraw(fixed, raster, &stop).end, PlotEnd::AllLines) << "the fixed curve";
        }
    }
}

TEST(ErrorHelp, DetailsNameWhatTheSentenceNeeds) {
    SheetSession sheet;
    ErrorMark mark;
    ErrorHelp help = HelpFor({MemoKind::Sheet, {"a=b*2", "c=1", "b=3"}, {}, ""}, sheet, mark);
    EXPECT_EQ(help.definedOn, 3u);
    EXPECT_EQ(help.word, "b");
    help = HelpFor({MemoKind::Sheet, {"ab=1", "ad=2", "y=ac"}, {}, ""}, sheet, mark);
    EXPECT_EQ(help.guesses, (std::vector<std::string>{"ad", "ab"})) << "the nearest first";
    EXPECT_FALSE(help.fix) << "two guesses: no fix";
    help = HelpFor({MemoKind::Sheet, {"y=sqtr(4)"}, {}, ""}, sheet, mark);
    EXPECT_EQ(help.guesses, (std::vector<std::string>{"sqr", "sqrt"})) << "a swap is one edit";
    help = HelpFor({MemoKind::Sheet, {"y=2*(1/0)"}, {}, ""}, sheet, mark);
    EXPECT_EQ(help.code, kErrDivisionByZero);
}
