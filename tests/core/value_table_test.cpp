// The table of values as the graph view copies it: tab-separated, a
// derivative's column named after its curve, an empty cell where a curve
// has no value, and a label's tabs and line breaks kept out of the cells.
// sqrt(0.5) and its slope 1/(2·sqrt(0.5)) are both 0.70710678118654752440
// to 21 digits (mpmath); the slope is one 80-bit value above the nearest.
#include <gtest/gtest.h>

#include "TypedValue.h"
#include "UOperateur.h"
#include "ValueTable.h"

TEST(ValueTable, CopiesAsTabSeparatedText) {
    const Curve root = MakeCurve(1, "sqrt(x)", 0);
    const Curve square = MakeCurve(2, "x^2", 1);
    const Curve broken = MakeCurve(3, "x\t+1", 2);
    const ValueTable table =
        Tabulate({root, DerivativeOf(root), square, DerivativeOf(square), broken}, {-1, 1, 0.5L});
    EXPECT_EQ(TableText(table, TableFormat::Tsv),
              "x\tsqrt(x)\td/dx sqrt(x)\tx^2\td/dx x^2\tx +1\n"
              "-1\t\t\t1\t-2\t\n"
              "-0.5\t\t\t0.25\t-1\t\n"
              "0\t0\t\t0\t0\t\n"  // sqrt has no slope at 0
              "0.5\t0.7071067811865475244\t0.70710678118654752444\t0.25\t1\t\n"
              "1\t1\t0.5\t1\t2\t\n");
    EXPECT_NE(table.columns[4].engineError, 0) << "a tab is not part of an expression";
}
TEST(ValueTable, RefusesStepsThatMakeNoTable) {
    EXPECT_EQ(CheckTableSteps({0, 1, 0.1L}), TableStepsProblem::None);
    EXPECT_EQ(CheckTableSteps({1, 1, 1}), TableStepsProblem::None);
    EXPECT_EQ(CheckTableSteps({2, 1, 1}), TableStepsProblem::FromAboveTo);
    EXPECT_EQ(CheckTableSteps({0, 1, 0}), TableStepsProblem::StepNotAboveZero);
    EXPECT_EQ(CheckTableSteps({0, 1, -1}), TableStepsProblem::StepNotAboveZero);
    EXPECT_EQ(CheckTableSteps({0, 1e300L, 1}), TableStepsProblem::TooManyRows);
    EXPECT_EQ(CheckTableSteps({0, 1e8L, 1}), TableStepsProblem::TooManyRows) << "x's own cells";
    EXPECT_EQ(CheckTableSteps({0, 1e8L - 2, 1}), TableStepsProblem::None);
    EXPECT_EQ(TableRows({0, 0.9L, 0.25L}), 5u);
    EXPECT_EQ(TableCells({0, 1e7L, 1}, 9), 100000010) << "10^7 + 1 rows of 10 cells";
    EXPECT_EQ(CheckTableSteps({0, 1, 1e-300L}), TableStepsProblem::TooManyRows);
}

// What a dialog's number field accepts: an expression as a sheet reads one.
TEST(TypedValue, ReadsAnExpressionWithoutNames) {
    EXPECT_EQ(ValueOfTypedText("0,5"), 0.5L);
    EXPECT_EQ(ValueOfTypedText("-3"), -3.0L);
    EXPECT_EQ(ValueOfTypedText("2*pi"), 2 * PresetPi());  // the sheet's pi
    EXPECT_EQ(ValueOfTypedText("1E-3"), 1e-3L);
    for (const char* refused : {"", "x", "2*(", "1/0", "sqrt(-1)", "exp(1E6)", "a=2"})
        EXPECT_FALSE(ValueOfTypedText(refused)) << refused;
}

// Written a piece at a time, the table is the same text as made whole; a
// write that fails stops it at once.
TEST(ValueTable, WrittenAsItIsMadeIsTheSameText) {
    const Curve root = MakeCurve(1, "sqrt(x)", 0);
    const Curve broken = MakeCurve(2, "exp(x*1000)", 1);
    const std::vector<Curve> curves = {root, DerivativeOf(root), broken};
    const TableSteps steps{-3, 20, 0.005L};
    std::string streamed;
    std::size_t pieces = 0;
    const StreamedTable table =
        WriteTable(curves, steps, TableFormat::Csv, [&](std::string_view piece) {
            streamed += piece;
            ++pieces;
            return true;
        });
    EXPECT_TRUE(table.written);
    EXPECT_EQ(streamed, TableText(Tabulate(curves, steps), TableFormat::Csv));
    EXPECT_GT(pieces, 2u) << "in pieces, not whole";
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_TRUE(table.columns[2].fault) << "exp overflows from x = 11,36";
    std::size_t tries = 0;
    EXPECT_FALSE(WriteTable(curves, steps, TableFormat::Csv, [&](std::string_view) {
                     ++tries;
                     return false;
                 }).written);
    EXPECT_EQ(tries, 1u);
}
