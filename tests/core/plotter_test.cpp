/*
 * Feeds expression lines to Redraw, which draws them on a Raster, then checks the pixels, texts
 * and outcome it leaves. Column 200 is x = 0 and row 150 is y = 0, with ten pixels to the unit and
 * rows growing downwards, so a value y at x is looked for at column 200 + 10x and row 150 - 10y.
 * Texts go to a recording renderer instead of the raster, so they add no black pixels to the
 * counts. Other tests drive Raster directly for its lines, clipping and rectangles, and the last
 * one redraws the same random lines three times and demands equal frames.
 */
#include "Plotter.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <tuple>

#include "Exceptions.h"
#include "Raster.h"

namespace {
// Records the texts written on the raster instead of rendering them.
struct RecordingTextRenderer : TextRenderer {
    // One entry for each Render call, in call order. Tests compare the whole list, so an extra or
    // reordered text fails them too.
    std::vector<std::tuple<int, int, std::string>> texts;
    void Render(Raster&, int x, int y, std::string_view text) override {
        // The view is copied into a std::string, so the record outlives the caller's buffer.
        texts.emplace_back(x, y, text);
    }
};

struct Plot {
    // Declared before the raster, which is handed its address: members are destroyed in reverse
    // order, so the renderer outlives the raster.
    RecordingTextRenderer text;
    Raster raster{&text};
    PlotEnd end = PlotEnd::AllLines;

    // Empty unless the redraw ended on a fault.
    std::optional<Fault> fault;

    explicit Plot(const std::vector<std::string>& lines) {
        const PlotOutcome outcome = Redraw(lines, raster);
        end = outcome.end;
        fault = outcome.fault;
    }

    // Curves and frame are both black while the axes are gray, so black on an axis pixel inside
    // the frame means that a curve covered it.
    bool Black(int x, int y) const { return raster.Pixel(x, y) == clBlack; }
    // Black pixels inside the frame, in one column.
    std::vector<int> BlackRowsInColumn(int x) const {
        std::vector<int> rows;
        // The first and last rows are left out because the frame makes them black in every column.
        for (int y = 1; y < Raster::Height - 1; ++y)
            if (Black(x, y)) rows.push_back(y);
        return rows;
    }
    int BlackPixelsInside() const {
        int count = 0;
        // The first and last columns are the frame's black sides and would swamp the count.
        for (int x = 1; x < Raster::Width - 1; ++x)
            count += static_cast<int>(BlackRowsInColumn(x).size());
        return count;
    }
};

using Texts = std::vector<std::tuple<int, int, std::string>>;
}  // namespace

TEST(Plotter, EmptyPlotIsFrameAndAxes) {
    const Plot plot({});
    EXPECT_EQ(plot.end, PlotEnd::AllLines);
    for (auto [x, y] :
         {std::pair{0, 0}, {326, 0}, {0, 267}, {326, 267}, {100, 0}, {0, 100}, {326, 100}})
        EXPECT_EQ(plot.raster.Pixel(x, y), clBlack) << x << "," << y;
    // From the first column to the last: the gray axis also wins over the black frame where they
    // cross.
    for (int x = 0; x < Raster::Width; ++x) EXPECT_EQ(plot.raster.Pixel(x, 150), clGray) << x;
    for (int y = 0; y < Raster::Height; ++y) EXPECT_EQ(plot.raster.Pixel(200, y), clGray) << y;
    EXPECT_EQ(plot.raster.Pixel(100, 100), clWhite);
    // The pixel diagonally next to the bottom right corner: the frame is one pixel thick.
    EXPECT_EQ(plot.raster.Pixel(325, 266), clWhite);
    EXPECT_EQ(plot.BlackPixelsInside(), 0);
    EXPECT_TRUE(plot.text.texts.empty());
}

TEST(Plotter, SineCrossesTheOriginAndSpansTheRaster) {
    const Plot plot({"sin(x)"});
    EXPECT_TRUE(plot.Black(200, 150));
    // At x = -0,1 the sine is -0,0998, so 10y rounds to -1 and the point goes to row 151, leaving
    // the axis visible here.
    EXPECT_EQ(plot.raster.Pixel(199, 150), clGray);
    EXPECT_TRUE(plot.Black(215, 140));  // x = 1,5: sin is 0,997, 10y rounds to 10
    EXPECT_TRUE(plot.Black(0, 159)) << "x = -20: sin is -0,913";
    EXPECT_FALSE(plot.BlackRowsInColumn(326).empty());
}

TEST(Plotter, BlankLineDrawsZero) {
    const Plot plot({"", "   "});
    // The value 0 falls on row 150, so the curve shows by turning the gray axis black.
    for (int x = 0; x < Raster::Width; ++x) EXPECT_TRUE(plot.Black(x, 150)) << x;
}

// 10y is rounded to the nearest row with halves to even: 2,5 goes to 2, 7,5
// to 8, -2,5 to -2.
TEST(Plotter, HalfwayValuesRoundToTheEvenRow) {
    // Rounding halves away from zero would give rows 147, 142, 153 and 149 instead, so three of
    // the four cases tell the two rules apart.
    const struct {
        const char* line;
        int row;
    } cases[] = {{"0,25", 148}, {"0,75", 142}, {"-0,25", 152}, {"0,05", 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Plot plot({c.line});
        // Comparing the whole list demands exactly one point in the column, so a stray second
        // point fails as a shifted one does.
        for (int x : {1, 100, 325}) EXPECT_EQ(plot.BlackRowsInColumn(x), std::vector<int>{c.row});
    }
}

TEST(Plotter, DomainErrorsOnlyDropTheirPoint) {
    const Plot reciprocal({"1/x"});
    // Column 200 is x = 0, where 1/x has no value. The points on both sides must still be there.
    EXPECT_TRUE(reciprocal.BlackRowsInColumn(200).empty());
    EXPECT_TRUE(reciprocal.Black(210, 140));  // x = 1
    EXPECT_TRUE(reciprocal.Black(190, 160));  // x = -1

    // The comma is the decimal separator, so arguments are separated by a semicolon: base 2,0,
    // then x.
    const Plot logarithm({"logn(2,0;x)"});
    // Columns 1 to 200 are x = -19,9 to 0, where the logarithm does not exist. Column 0 is skipped
    // because the frame is black there.
    for (int x = 1; x <= 200; ++x) EXPECT_TRUE(logarithm.BlackRowsInColumn(x).empty()) << x;
    EXPECT_TRUE(logarithm.Black(210, 150));  // log2(1) = 0
    EXPECT_TRUE(logarithm.Black(220, 140));  // log2(2) = 1
}

TEST(Plotter, FarValuesNeverLandOnTheRaster) {
    const Plot steep({"x*1000"});
    // At x = 0,1 the value is already 100, which is 1000 rows above the axis, so only x = 0 lands
    // on the raster, and no line joins the points.
    EXPECT_EQ(steep.BlackPixelsInside(), 1);
    EXPECT_TRUE(steep.Black(200, 150));

    // 10 × 20^20 does not fit a 64-bit row: no point, no fault, and the
    // lines below are drawn.
    const Plot huge({"x^20", "1"});
    EXPECT_EQ(huge.end, PlotEnd::AllLines);
    EXPECT_TRUE(huge.Black(200, 150));
    EXPECT_TRUE(huge.Black(210, 140)) << "1^20 is 1";
    // Here x = -15, where x^20 is far off the raster, so the point can only come from the second
    // line.
    EXPECT_TRUE(huge.Black(50, 140)) << "the line below";
}

TEST(Plotter, SyntaxErrorsAreWrittenAndStopTheRedraw) {
    const std::pair<std::string, std::string> cases[] = {
        {"a*x", "Fonction ou constante inconnue"},
        {"y=x^2", "Caractère inconnu"},
        {"sin(x", "Nombre différent de parenthèses ouvrantes et fermantes"},
        {"max(x)", "Pas assez de paramètres"},
        {"max(x;1;2)", "Trop de paramètres"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        // The bad line stands between two good ones, so one redraw shows both what is kept and
        // what is no longer reached.
        const Plot plot({"sin(x)", line, "2"});
        EXPECT_EQ(plot.end, PlotEnd::SyntaxError);
        EXPECT_EQ(plot.text.texts, (Texts{{0, 0, "Erreur de syntaxe"}, {0, 16, message}}));
        EXPECT_TRUE(plot.Black(200, 150)) << "the curve above stays";
        // The line "2" would be at row 130. At x = -15 the sine is -0,65, row 157, so it cannot
        // blacken this pixel.
        EXPECT_FALSE(plot.Black(50, 130)) << "the line below is not drawn";
    }
}

TEST(Plotter, AFaultEndsTheRedrawAndNamesItsLine) {
    RecordingTextRenderer text;
    Raster raster(&text);
    const PlotOutcome outcome = Redraw({"sin(x)", "exp(x*1000)", "2"}, raster);
    // ASSERT leaves the test here if there is no fault, before the empty optional would be
    // dereferenced below.
    ASSERT_TRUE(outcome.fault);
    EXPECT_EQ(outcome.fault->kind, FaultKind::Overflow);
    EXPECT_EQ(outcome.fault->line, 1U) << "the index of the line that raised the fault";
    // exp(x*1000) overflows from x = 11,4 on: the points before it are drawn
    // (at x = -10 it is 0, where sin(x) is not).
    EXPECT_TRUE(raster.Pixel(100, 150) == clBlack);
    // This point is the sine's: at x = 0 the exponential is 1 and goes to row 140.
    EXPECT_TRUE(raster.Pixel(200, 150) == clBlack);
    EXPECT_FALSE(raster.Pixel(50, 130) == clBlack);
    // The next redraw paints everything over.
    Redraw({}, raster);
    // The sine had made this pixel black, so gray shows that the same raster was cleared and its
    // axes drawn again.
    EXPECT_TRUE(raster.Pixel(200, 150) == clGray);
}

TEST(Plotter, ShowsOnlyPiAndX) {
    const Plot plot({"pi+0*x"});
    // 10 × 3,14159 rounds to 31, and 0*x adds nothing at x = -10, which is column 100.
    EXPECT_TRUE(plot.Black(100, 150 - 31));
}

TEST(Raster, LineToLeavesTheEndPointAndClips) {
    Raster raster;
    raster.MoveTo(10, 10);
    raster.LineTo(20, 10);
    EXPECT_TRUE(raster.Pixel(10, 10) == clBlack);
    EXPECT_TRUE(raster.Pixel(19, 10) == clBlack);
    EXPECT_TRUE(raster.Pixel(20, 10) == clWhite);
    raster.MoveTo(-5, -5);
    // The line starts off the raster: (0, 0) to (4, 4) are painted, and (5, 5) is the end point
    // left out.
    raster.LineTo(5, 5);
    EXPECT_TRUE(raster.Pixel(0, 0) == clBlack);
    EXPECT_TRUE(raster.Pixel(4, 4) == clBlack);
    EXPECT_TRUE(raster.Pixel(5, 5) == clWhite);
    raster.SetPixel(-1, 3, clBlack);
    raster.SetPixel(327, 3, clBlack);
    raster.SetPenColor(clGray);
    raster.Rectangle(300, 250, 400, 300);  // clipped: only its left and top edges show
    EXPECT_TRUE(raster.Pixel(300, 260) == clGray);
    EXPECT_TRUE(raster.Pixel(310, 250) == clGray);
    // The right and bottom edges would be at column 399 and row 299, so this corner belongs to the
    // white inside.
    EXPECT_TRUE(raster.Pixel(326, 267) == clWhite);
}

// Outline in the pen colour, white inside, clipped to the raster: checked
// pixel by pixel against that rule, for rectangles on, across and off the
// raster's edges.
TEST(Raster, RectangleOutlinesAndFillsWithinTheRaster) {
    // Right and bottom are exclusive: {5, 5, 6, 6} is one pixel, all outline, and {50, 50, 50, 60}
    // has no width and draws nothing.
    const struct {
        int left, top, right, bottom;
    } cases[] = {{0, 0, Raster::Width, Raster::Height},
                 {10, 20, 30, 25},
                 {-5, -5, 8, 6},
                 {300, 250, 400, 300},
                 {5, 5, 6, 6},
                 {50, 50, 50, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        Raster raster;
        raster.SetPenColor(clGray);
        // Only the first rectangle reaches column 100. Its white fill has to cover the black,
        // which on a blank raster could not be told from no fill; the other rectangles must leave
        // the column whole.
        for (int y = 0; y < Raster::Height; ++y)
            raster.SetPixel(100, y, clBlack);  // to be covered or kept
        raster.Rectangle(c.left, c.top, c.right, c.bottom);
        for (int y = 0; y < Raster::Height; ++y)
            for (int x = 0; x < Raster::Width; ++x) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Measured on the unclipped rectangle: {-5, -5, 8, 6} shows gray only along column
                // 7 and row 5, not along the raster's own border.
                const bool edge =
                    x == c.left || x == c.right - 1 || y == c.top || y == c.bottom - 1;
                // The inside test comes first, because edge is also true on the prolongation of
                // each side beyond the rectangle.
                const TColor expected = !inside ? (x == 100 ? clBlack : clWhite)
                                        : edge  ? clGray
                                                : clWhite;
                ASSERT_TRUE(raster.Pixel(x, y) == expected) << x << "," << y;
            }
    }
}

namespace {
// Curves of the arithmetic the code generator covers, with random numbers so
// that no other test has drawn them: the first redraw of each list is the
// interpreter's, the next ones run generated code.
std::string RandomCurve(std::mt19937& random, int depth = 0) {
    const auto pick = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    // Depth 4 gives a leaf without drawing a number, which bounds the recursion. Above it one call
    // in three does, the outermost included, so a curve may be just x or a constant.
    if (depth > 3 || pick(3) == 0) {
        if (pick(2) == 0) return "x";
        // The parts are drawn separately and not padded: 5 and 7 give "5,7".
        return std::to_string(pick(1000)) + "," + std::to_string(pick(1000));
    }
    // 4 and 5 both reach the default, so a binary operator comes up in two cases out of six.
    switch (pick(6)) {
        case 0: return "abs(" + RandomCurve(random, depth + 1) + ")";
        case 1: return "sqrt(" + RandomCurve(random, depth + 1) + ")";
        case 2: return "(" + RandomCurve(random, depth + 1) + ")^" + std::to_string(1 + pick(9));
        case 3:
            return "max(" + RandomCurve(random, depth + 1) + ";" + RandomCurve(random, depth + 1) +
                   ")";
        default: {
            static const char* const operators[] = {"+", "-", "*", "/"};
            return "(" + RandomCurve(random, depth + 1) + operators[pick(4)] +
                   RandomCurve(random, depth + 1) + ")";
        }
    }
}

// The defaulted comparison covers each pixel and the fault's message. The recorded texts are not
// part of it.
struct Drawn {
    std::vector<TColor> pixels;
    std::string fault;
    bool operator==(const Drawn&) const = default;
};

// Raster and renderer are new on each call, so a difference between two calls with the same lines
// must come from state kept outside them.
Drawn Draw(const std::vector<std::string>& lines) {
    RecordingTextRenderer text;
    Raster raster(&text);
    Drawn drawn;
    if (const PlotOutcome outcome = Redraw(lines, raster); outcome.fault)
        drawn.fault = outcome.fault->message;
    // Row by row from the top: pixel (x, y) is at index y * Width + x.
    for (int y = 0; y < Raster::Height; ++y)
        for (int x = 0; x < Raster::Width; ++x) drawn.pixels.push_back(raster.Pixel(x, y));
    return drawn;
}
}  // namespace

TEST(Plotter, RedrawsWithGeneratedCodeHaveTheInterpretersPixels) {
    // A fixed seed, so a failing list comes back on the next run with the same build.
    std::mt19937 random(20261216);
    int faults = 0;
    for (int list = 0; list < 80; ++list) {
        std::vector<std::string> lines;
        for (int i = 0; i < 1 + list % 4; ++i) lines.push_back(RandomCurve(random));
        // Some curves overflow from some x on, x > 11,9 here: the redraw
        // ends there, with the points before it drawn.
        if (list % 5 == 0) lines.push_back("(((x+20)*0," + std::to_string(500 + list) + ")^64)^64");
        SCOPED_TRACE(testing::PrintToString(lines));
        const Drawn first = Draw(lines);
        faults += first.fault.empty() ? 0 : 1;
        ASSERT_EQ(Draw(lines), first);
        ASSERT_EQ(Draw(lines), first);
    }
    // Checks the test itself: without a single fault, the comparisons would say nothing about
    // redraws that end early.
    EXPECT_GT(faults, 0);
}
