// Curves that read the names a sheet defines.
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CurveFunction.h"
#include "GraphModel.h"
#include "GraphSampler.h"
#include "KindAnswers.h"
#include "SheetSession.h"
#include "SheetSliders.h"
#include "UExpressions.h"

namespace {
Curve CurveWith(const std::string& text, SharedSheetNames names) {
    return MakeCurve(1, text, 0, std::move(names));
}
}  // namespace

TEST(SheetNames, CurvesSeeTheValuesAfterTheSheetsLastLine) {
    const SharedSheetNames names =
        NamesOfSheet({"k=2", "b=k+1", "k=5", "x=100", "pi=3", "bad=1/0", "later=7"});
    struct Case {
        const char* curve;
        long double x;
        std::optional<long double> y;
    };
    const Case cases[] = {
        {"k*x", 3, 15},       // k's last value, not its first
        {"b+x", 1, 4},        // b as it was made
        {"x", 2, 2},          // the sheet's x is never the curve's
        {"pi*x", 2, 6},       // a redefined pi, as the sheet's own lines see it
        {"K*x", 1, 5},        // names in any case
        {"later", 0, {}},     // below the line that stopped the pass: unknown
        {"unknown*x", 1, {}}  // never defined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        CurveFunction function(CurveWith(c.curve, names));
        EXPECT_EQ(function.At(c.x), c.y);
    }
}

TEST(SheetNames, WithoutNamesACurveKnowsOnlyPiAndX) {
    CurveFunction function(CurveWith("k*x", nullptr));
    EXPECT_FALSE(function.At(1));
    EXPECT_NE(function.EngineError(), 0);
}

// The sampled scene, the derivative and the table all follow the names the
// set gives its curves, including curves added after the names were set.
TEST(SheetNames, TheCurveSetGivesEveryCurveTheNames) {
    CurveSet curves({"k*x"});
    curves.SetNames(NamesOfSheet({"k=2"}));
    curves.Follow({"k*x", "k*x^2"});
    GraphViewState state;
    state.derivatives.insert(curves.Curves()[1].id);
    const GraphScene scene = BuildScene(curves, state, {400, 300}, 1, HiddenCurves::LeftOut);
    ASSERT_EQ(scene.curves.size(), 3u);
    for (const SampledCurve& curve : scene.curves) {
        EXPECT_FALSE(curve.error) << *curve.error;
        EXPECT_FALSE(curve.pieces.empty());
    }
    EXPECT_EQ(TraceCurve(DerivativeOf(curves.Curves()[1]), 3), 12);
}

TEST(SheetSliders, OnlyNamesWhoseLastValueIsAPlainNumber) {
    const std::vector<std::string> sheet = {"k=1",    "a = -0,5 ", "k=2,5", "b=a*2",
                                            "c=+3E2", "d=1",       "d=d+1", "late=4"};
    const auto parameters = FindSliderParameters(sheet, 7, {"k", "a", "b", "c", "d", "late", "zz"});
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].name, "k");
    EXPECT_EQ(parameters[0].line, 2u);  // its last line, not its first
    EXPECT_EQ(parameters[0].value, 2.5L);
    EXPECT_EQ(parameters[1].name, "a");
    EXPECT_EQ(parameters[1].value, -0.5L);
    EXPECT_EQ(WithNumber(sheet[1], parameters[1], "1,25"), "a = 1,25 ");
    EXPECT_EQ(parameters[2].name, "c");
    EXPECT_EQ(WithNumber(sheet[4], parameters[2], "7"), "c=7");
}

TEST(SheetSliders, NamesOfTheShownCurvesOnly) {
    const CurveSet curves({"k*x+b", "sin(K*x)", "c*x", "1+("});
    const std::set<CurveId> hidden{curves.Curves()[2].id};
    EXPECT_EQ(NamesShownCurvesUse(curves.Curves(), hidden), (std::vector<std::string>{"k", "b"}));
}

TEST(SheetSliders, RangesAndTheNumbersTheyWrite) {
    EXPECT_EQ(DefaultSliderRange(2).low, -10);
    EXPECT_EQ(DefaultSliderRange(2).high, 10);
    EXPECT_EQ(DefaultSliderRange(-30).high, 60);
    EXPECT_EQ(DefaultSliderRange(-30).Step(), 1.2L);
    struct Case {
        long double value, step;
        const char* text;
    };
    for (const Case& c :
         {Case{2.4L, 0.2L, "2,4"}, Case{-0.05L, 0.002L, "-0,05"}, Case{4, 0.2L, "4"},
          Case{3, 1.2L, "3"}, Case{-0.0001L, 0.2L, "0"}, Case{1234.6L, 25, "1230"},
          Case{1000, 10, "1e3"}, Case{-1.2e100L, 6e98L, "-1,2e100"},
          Case{1.5e100L, 3e98L, "15e99"}}) {  // the sheet's 1,5*10^100 is another value
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SliderNumberText(c.value, c.step), c.text);
    }
    EXPECT_EQ(SliderNumberText(NAN, 1), std::nullopt);
    EXPECT_EQ(SliderNumberText(INFINITY, 1), std::nullopt);
    EXPECT_EQ(SliderNumberText(1, INFINITY), std::nullopt);
}

// The text a slider writes is read back by the sheet itself (whose "e" is
// ×10^ with its own rounding) to the nearest 80-bit value of that decimal,
// within a step of the slider's value, at every magnitude from the largest
// value to the smallest denormal.
TEST(SheetSliders, TheNumberWrittenReadsBackInTheSheet) {
    constexpr long double kLargest = std::numeric_limits<long double>::max();
    constexpr long double kSmallest = std::numeric_limits<long double>::denorm_min();
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    struct Case {
        long double value, step;
    };
    for (const Case& k : {Case{kLargest, kLargest / 50}, Case{-kLargest, kLargest / 50},
                          Case{kSmallest, kSmallest / 100}, Case{5 * kSmallest, kSmallest},
                          Case{1 + 3e-18L, 1e-18L}, Case{1.5e61L, 1e59L}, Case{-1.2e100L, 6e98L},
                          Case{7e-300L, 1e-302L}, Case{0.3L, 2e-16L}, Case{-4e4000L, 1e3998L}}) {
        const std::optional<std::string> text = SliderNumberText(k.value, k.step);
        ASSERT_TRUE(text);
        SCOPED_TRACE(text->substr(0, 80));
        EXPECT_EQ(text->find_first_of(".naif"), std::string::npos) << "a point or a word";
        std::string c_text = *text;
        std::replace(c_text.begin(), c_text.end(), ',', '.');
        const long double nearest = strtold_l(c_text.c_str(), nullptr, c);
        TExpression expression;
        ASSERT_TRUE(expression.Compile(*text));
        EXPECT_EQ(expression.EvaluateResult(), nearest);
        EXPECT_EQ(ErrorCode, kErrNone);
        EXPECT_LE(std::fabs(nearest - k.value), k.step);
    }
    // The smallest denormal has no exponent form the sheet reads back: its
    // plain decimal is written, 4950 zeros after the mark.
    const std::string smallest = *SliderNumberText(kSmallest, kSmallest / 100);
    EXPECT_EQ(smallest.rfind("0,", 0), 0u);
    EXPECT_GT(smallest.size(), 4950u);
    freelocale(c);
}

TEST(SheetSliders, RangesStayFiniteAtAnyMagnitude) {
    constexpr long double kLargest = std::numeric_limits<long double>::max();
    const SliderRange widest = DefaultSliderRange(kLargest / 2);
    EXPECT_EQ(widest.low, -kLargest);
    EXPECT_EQ(widest.high, kLargest);
    ASSERT_TRUE(widest.Usable());
    EXPECT_TRUE(std::isfinite(widest.Step()));
    for (int position = 0; position <= kSliderPositions; ++position) {
        SCOPED_TRACE(position);
        const long double value = widest.ValueAt(position);
        ASSERT_TRUE(std::isfinite(value));
        EXPECT_EQ(widest.PositionOf(value), position);
    }
    EXPECT_EQ(widest.PositionOf(NAN), std::nullopt);
    EXPECT_EQ((SliderRange{0, 1}).PositionOf(-kLargest), 0) << "held within the ends";
    EXPECT_FALSE((SliderRange{0, std::numeric_limits<long double>::denorm_min()}).Usable())
        << "no step";
    EXPECT_FALSE((SliderRange{1, 1}).Usable());
    EXPECT_FALSE((SliderRange{0, INFINITY}).Usable());
}
