// The sheet's plain numbers that the graph view's sliders move: a name a
// shown curve uses, whose value comes from a line such as "k=2" or
// "k=-0,5". The sheet stays the one source of truth: a slider rewrites the
// number on that line, and the sheet's pass gives the curves the new value.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GraphCurves.h"

struct SliderParameter {
    std::string name;  // as the sheet's line spells it
    std::size_t line = 0;
    long double value = 0;
    std::size_t numberStart = 0;   // the number's bytes in the line, sign included
    std::size_t numberLength = 0;  // (blanks around it are left as they are)
};

// For each name of `used` (lowercase, in their order) that the sheet gives a
// value last on a plain number line above `linesRun`: its slider. A name
// whose last value comes from any other expression has none.
std::vector<SliderParameter> FindSliderParameters(const std::vector<std::string>& sheetLines,
                                                  std::size_t linesRun,
                                                  const std::vector<std::string>& used);

// The names the curves not in `hidden` use, but their variable, each once, lowercase, in the
// curves' order (those that do not compile use none).
std::vector<std::string> NamesShownCurvesUse(const std::vector<Curve>& curves,
                                             const std::set<CurveId>& hidden);

// A slider has this many steps between its ends.
constexpr int kSliderPositions = 100;

// The ends of a slider. Every member stays finite for any finite ends, even
// when their difference is beyond the 80-bit range (ends near ±1,19E4932).
struct SliderRange {
    long double low = -10;
    long double high = 10;
    // A slider can be made on it: finite ends in order, a step above 0.
    bool Usable() const;
    long double Step() const;  // a hundredth of the range
    // The value at a position from 0 to kSliderPositions, within the ends.
    long double ValueAt(int position) const;
    // The position nearest to a value, held within the ends; none for a
    // value that is not finite.
    std::optional<int> PositionOf(long double value) const;
};
// −10 … 10, or ±2·|value| when that is wider (held within the 80-bit range).
SliderRange DefaultSliderRange(long double value);

// A slider's value as the sheet writes it: the value rounded at the step's
// leading digit ("2,4", "-0,05", "3", "-1,2e100"), in the shortest text the
// sheet reads back to exactly that rounded value, with "," as the decimal
// mark. An exponent form is used only where the sheet's own "e" (×10^, with
// its rounding) gives the same value; otherwise the plain decimal, however
// long. None for a value or step that is not finite.
std::optional<std::string> SliderNumberText(long double value, long double step);
// The parameter's line with its number replaced by `number`.
std::string WithNumber(const std::string& line, const SliderParameter& parameter,
                       const std::string& number);
