// The marks the window underlines: the line that ended a sheet pass or a
// redraw, and the characters of it behind the message shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorMarks.h"
#include "Raster.h"
#include "SheetSession.h"
#include "UExpressions.h"

namespace {
struct MarkCase {
    std::vector<std::string> lines;
    std::size_t line;
    std::string marked;  // the characters under the mark
    std::string message;
};

void ExpectMark(const std::optional<ErrorMark>& mark, const MarkCase& c) {
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->line, c.line);
    EXPECT_EQ(c.lines[mark->line].substr(mark->start, mark->length), c.marked);
    EXPECT_EQ(mark->message, c.message);
    if (mark->code != 0)
        EXPECT_EQ(ErrorText(mark->code), mark->message) << "the code behind the message";
    else
        EXPECT_TRUE(mark->message == kInvalidNameMessage ||
                    mark->message.rfind("Floating point", 0) == 0)
            << mark->message << ": an engine message without its code";
}

// Where a redraw of the lines stops.
PlotStop StopOf(const std::vector<std::string>& lines) {
    PlotStop stop;
    Raster raster;
    Redraw(lines, raster, &stop);
    return stop;
}

std::string Text(std::int32_t code) {
    return ErrorText(code);
}
}  // namespace

TEST(ErrorMarks, TheSheetMarksTheLineThatEndedThePass) {
    const MarkCase cases[] = {
        {{"a=2", "b = 3*a/(a-2)", "c=1"}, 1, "/", Text(kErrDivisionByZero)},
        {{"a=2", " 1a =2"}, 1, "1a", kInvalidNameMessage},
        {{"=5"}, 0, "=", kInvalidNameMessage},
        {{"a=2", "a+b"}, 1, "b", Text(kErrUnknownName)},  // the names above, not below
        {{"x=sqrt(-1)", "b=2"}, 0, "sqrt", Text(kErrOutOfDomain)},
        {{"a=1e4000", "b=2", "c=a*a"}, 2, "*", "Floating point overflow."},
        {{"d=\xC3\xA9+1"}, 0, "\xC3\xA9", Text(kErrUnknownCharacter)},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.lines[c.line]);
        SheetSession session;
        session.Run(c.lines);
        ExpectMark(session.StopMark(), c);
    }
}

TEST(ErrorMarks, ASheetThatGivesEveryValueHasNoMark) {
    SheetSession session;
    session.Run({"a=2", "b=a/(a-2)"});
    ASSERT_TRUE(session.StopMark().has_value());
    session.Run({"a=2", "b=a/(a-1)"});  // mended: the mark goes
    EXPECT_FALSE(session.StopMark().has_value());
}

TEST(ErrorMarks, TheCurvesMarkWhatEndsTheRedraw) {
    const MarkCase cases[] = {
        {{"x", "sin("}, 1, "(", Text(kErrBrackets)},
        // ln refuses every x up to 0 (a dropped point each), then q is missing.
        {{"x", "ln(x)+q"}, 1, "q", Text(kErrUnknownName)},
        {{"x^2", "exp(x*1000)"}, 1, "exp", "Floating point overflow."},
        {{"1/x", "x % /2"}, 1, "/", Text(kErrMisplacedSymbol)},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.lines[c.line]);
        ExpectMark(CurveErrorMark(c.lines, StopOf(c.lines)), c);
    }
    // Domain errors only drop points: nothing ends the redraw.
    PlotStop stop{7, 7};
    Raster raster;
    Redraw({"sqrt(x)", "1/(x-x)", "logn(x;2)"}, raster, &stop);
    EXPECT_EQ(stop.line, 7U) << "left alone";
}
